#pragma once

#include <filesystem>
#include <string>

namespace orvane::testing {

/// A certificate and its private key as PEM files.
struct CertificateFiles {
  std::string certificate;
  std::string privateKey;
};

/// The names a test certificate is made for, as OpenSSL writes subject alternative names.
inline constexpr const char* kLoopbackNames = "DNS:localhost,IP:127.0.0.1";

/// Makes a fresh self-signed certificate, valid for a day, for these names, and writes it with
/// its key (no passphrase) as `<stem>.crt` and `<stem>.key` into the folder. Each call makes a
/// new key, so two stems give two certificates that do not trust each other. Throws
/// std::runtime_error when OpenSSL fails.
CertificateFiles MakeSelfSignedCertificate(const std::filesystem::path& folder,
                                           const std::string& stem = "server",
                                           const std::string& names = kLoopbackNames);

}  // namespace orvane::testing

#include "server/net/ServerTlsContext.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace orvane::server {
namespace {

// Forward-secret AEAD suites for TLS 1.2, strongest first.
constexpr const char* kTls12Suites =
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-CHACHA20-POLY1305:"
    "ECDHE-RSA-CHACHA20-POLY1305:ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256";

void RequireReadable(const std::string& what, const std::string& path) {
  if (std::ifstream(path)) return;
  throw std::runtime_error("TLS is enabled, but the " + what + " " + path +
                           " cannot be read: " + std::strerror(errno));
}

}  // namespace

asio::ssl::context MakeServerTlsContext(const TlsSettings& settings) {
  RequireReadable("certificate", settings.certificate);
  RequireReadable("private key", settings.privateKey);

  asio::ssl::context context(asio::ssl::context::tls_server);
  context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                      asio::ssl::context::no_tlsv1_1 | asio::ssl::context::no_compression);
  SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
  SSL_CTX_set_max_proto_version(context.native_handle(), TLS1_3_VERSION);
  // TLS 1.3 is taken whenever the client speaks it, and its suites are all forward-secret AEAD.
  // On TLS 1.2 only the suites with an ephemeral key exchange and an AEAD cipher remain: no
  // static RSA key exchange, which a stolen key would open after the fact, and no CBC with
  // SHA-1. The server's order decides.
  if (SSL_CTX_set_cipher_list(context.native_handle(), kTls12Suites) != 1) {
    throw std::runtime_error("TLS is enabled, but this OpenSSL offers none of the TLS 1.2 suites " +
                             std::string(kTls12Suites));
  }
  SSL_CTX_set_options(context.native_handle(), SSL_OP_CIPHER_SERVER_PREFERENCE);
  // Without this OpenSSL would ask the terminal for a passphrase, and a service would hang
  // there; a key with one is refused instead.
  context.set_password_callback(
      [](std::size_t, asio::ssl::context::password_purpose) { return std::string(); });

  std::error_code error;
  context.use_certificate_chain_file(settings.certificate, error);
  if (error) {
    throw std::runtime_error("TLS is enabled, but the certificate " + settings.certificate +
                             " holds no PEM certificate");
  }
  context.use_private_key_file(settings.privateKey, asio::ssl::context::pem, error);
  if (error) {
    // OpenSSL refuses a key that does not match the certificate already here as well.
    const bool mismatch =
        ERR_GET_REASON(static_cast<unsigned long>(error.value())) == X509_R_KEY_VALUES_MISMATCH;
    throw std::runtime_error(mismatch
                                 ? "TLS is enabled, but the private key " + settings.privateKey +
                                       " does not belong to the certificate " + settings.certificate
                                 : "TLS is enabled, but the private key " + settings.privateKey +
                                       " holds no PEM private key without a passphrase");
  }
  if (SSL_CTX_check_private_key(context.native_handle()) != 1) {
    throw std::runtime_error("TLS is enabled, but the private key " + settings.privateKey +
                             " does not belong to the certificate " + settings.certificate);
  }
  return context;
}

}  // namespace orvane::server

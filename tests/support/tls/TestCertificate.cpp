/*
 * Makes a self-signed P-256 certificate for tests with OpenSSL and writes it and its private key
 * as PEM files. The unique_ptr aliases free each OpenSSL object or close each file on every way
 * out, including when Require throws partway through. Require turns any failed OpenSSL step into
 * std::runtime_error naming that step.
 */
#include "support/tls/TestCertificate.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace orvane::testing {
namespace {

// The free function is a template argument, so each deleter is empty and holds no pointer of its
// own.
template <auto Free>
struct Deleter {
  template <typename T>
  void operator()(T* pointer) const {
    Free(pointer);
  }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;
using File = std::unique_ptr<FILE, Deleter<std::fclose>>;

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("making the test certificate failed at ") + what);
}

void AddExtension(X509* certificate, int id, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // Issuer and subject are both this certificate because it signs itself; the value is parsed in
  // OpenSSL's config syntax, such as "critical,CA:TRUE".
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  const Extension extension(X509V3_EXT_conf_nid(nullptr, &context, id, value));
  Require(extension != nullptr, "an extension");
  Require(X509_add_ext(certificate, extension.get(), -1) == 1, "adding an extension");
}

File Open(const std::string& path) {
  File file(std::fopen(path.c_str(), "wb"));
  Require(file != nullptr, "opening a file to write");
  return file;
}

}  // namespace

CertificateFiles MakeSelfSignedCertificate(const std::filesystem::path& folder,
                                           const std::string& stem, const std::string& names) {
  const Key key(EVP_EC_gen("P-256"));
  Require(key != nullptr, "the key");

  const Certificate certificate(X509_new());
  Require(certificate != nullptr, "the certificate");
  // The value 2 means X.509 version 3, which the extensions added below require.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
  // Valid from 60 seconds ago, so a clock slightly behind still accepts it, until 86400 seconds
  // (one day) from now.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 60 * 60);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  // Issuer name equals subject name, which makes the certificate self-issued.
  X509_set_issuer_name(certificate.get(), name);
  X509_set_pubkey(certificate.get(), key.get());
  // Its own authority, so a client told to trust it trusts what it signed: itself.
  AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(certificate.get(), NID_subject_alt_name, names.c_str());
  Require(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signing");

  // For example, stem "server" gives "server.crt" and "server.key" inside the folder.
  CertificateFiles files{(folder / (stem + ".crt")).string(), (folder / (stem + ".key")).string()};
  const File certificateFile = Open(files.certificate);
  Require(PEM_write_X509(certificateFile.get(), certificate.get()) == 1, "writing the certificate");
  const File keyFile = Open(files.privateKey);
  // With no cipher and no passphrase, the key is written unencrypted.
  Require(
      PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
      "writing the key");
  return files;
}

}  // namespace orvane::testing

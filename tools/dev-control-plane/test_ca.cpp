/*
 * Builds, in memory, a self-signed P-256 certificate authority and a loopback server certificate
 * signed by it. The result is converted to Qt types through PEM text. Any OpenSSL step that
 * check() guards throws std::runtime_error, so generate() either returns a complete TestCa or
 * throws.
 */
#include "test_ca.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace vell::devcp {

namespace {

// Takes the OpenSSL free function as a template argument, so each unique_ptr alias releases its
// object with the matching call.
template <auto Free> struct Deleter {
    template <class T> void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO_free_all>>;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

Key newKey() {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation failed");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Subject and issuer are both set so that extensions derived from them, such as the "hash" key
    // identifier, can be computed; for the CA both are the same certificate.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "bad extension");
    // X509_add_ext keeps its own copy of the extension, which is why the local one is freed right
    // after.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

Cert newCertificate(EVP_PKEY* key, const char* commonName, long serial) {
    Cert cert(X509_new());
    // The value 2 means X.509 version 3, which is needed for the extensions added later.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Validity starts one hour in the past to absorb clock skew and ends seven days ahead (7 × 24
    // × 3600 = 604800 s).
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

QByteArray pem(X509* cert) {
    Bio bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert);
    char* data = nullptr;
    // data points into the BIO's own buffer, so it is copied into the QByteArray before the BIO is
    // freed on return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

QByteArray pem(EVP_PKEY* key) {
    Bio bio(BIO_new(BIO_s_mem()));
    // No cipher or passphrase is given, so the key is written unencrypted and QSslKey can read it
    // without one.
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

} // namespace

TestCa TestCa::generate() {
    const Key caKey = newKey();
    const Cert ca = newCertificate(caKey.get(), "VellVPN development CA", 1);
    // Setting the issuer to the certificate's own subject makes the CA self-signed.
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "CA signing failed");

    const Key serverKey = newKey();
    const Cert server = newCertificate(serverKey.get(), "127.0.0.1", 2);
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    addExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    addExtension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost");
    // The server certificate is signed with the CA key, so a client that trusts only the exported
    // CA accepts it.
    check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "server signing failed");

    TestCa result;
    result.caCertificate = QSslCertificate(pem(ca.get()));
    result.serverCertificate = QSslCertificate(pem(server.get()));
    // QSsl::Ec matches the P-256 key made by newKey.
    result.serverKey = QSslKey(pem(serverKey.get()), QSsl::Ec);
    return result;
}

} // namespace vell::devcp

#pragma once
// A certificate and key for a test's own HTTPS server on this machine, made afresh by the test (a P-256
// key, self-signed, for localhost and 127.0.0.1, valid for a day), and a scope in which this process trusts
// it besides the system's authorities.

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace sorvid::test {

struct TestTls {
    QSslCertificate certificate;
    QSslKey key;

    static TestTls make()
    {
        EVP_PKEY* pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        X509* x509 = X509_new();
        if (!pkey || !x509)
            throw std::runtime_error("cannot make a test key");
        X509_set_version(x509, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
        X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 3600);
        X509_set_pubkey(x509, pkey);
        X509_NAME* name = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                                   -1, 0);
        X509_set_issuer_name(x509, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(x509, extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(x509, pkey, EVP_sha256());
        TestTls tls{
            QSslCertificate(pem([&](BIO* bio) { PEM_write_bio_X509(bio, x509); })),
            QSslKey(pem([&](BIO* bio) { PEM_write_bio_PrivateKey(bio, pkey, nullptr, nullptr, 0, nullptr, nullptr); }),
                    QSsl::Ec)};
        X509_free(x509);
        EVP_PKEY_free(pkey);
        if (tls.certificate.isNull() || tls.key.isNull())
            throw std::runtime_error("cannot read the test certificate back");
        return tls;
    }

private:
    template <class Write>
    static QByteArray pem(Write write)
    {
        BIO* bio = BIO_new(BIO_s_mem());
        write(bio);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        QByteArray bytes(data, size);
        BIO_free(bio);
        return bytes;
    }
};

/// While it lives, connections of this process also trust certificate.
class TrustInScope {
public:
    explicit TrustInScope(const QSslCertificate& certificate)
        : m_before(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration configuration = m_before;
        configuration.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    ~TrustInScope() { QSslConfiguration::setDefaultConfiguration(m_before); }
    TrustInScope(const TrustInScope&) = delete;
    TrustInScope& operator=(const TrustInScope&) = delete;

private:
    QSslConfiguration m_before;
};

} // namespace sorvid::test

// TLS is verified: a server with a self-signed certificate is refused, so nothing is exchanged with it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpService.h"
#include "tests/engine/net/NetTestSupport.h"

namespace {

using nettest::makeRequest;
using nettest::NetTest;
using nettest::Received;

// A self-signed certificate for 127.0.0.1 and its key.
struct SelfSigned {
  // The struct owns both objects from construction on, and its destructor frees them.
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;

  SelfSigned() {
    key = EVP_EC_gen("P-256");
    certificate = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, the version that may carry
    // extensions such as the one added below.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Validity runs from one minute ago to one hour ahead, so the dates give a client no reason to
    // refuse the certificate.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, and the signature below is made with the certificate's
    // own key: that is what makes it self-signed.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // Clients match an IP host against this extension. With the address listed, the host matches
    // and the unknown issuer is what remains to be refused.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(certificate, san, -1);
    // X509_add_ext stores a copy, so this one still has to be freed here.
    X509_EXTENSION_free(san);
    // Signing comes last because the signature covers every field set above; a later change would
    // invalidate it.
    X509_sign(certificate, key, EVP_sha256());
  }
  ~SelfSigned() {
    X509_free(certificate);
    EVP_PKEY_free(key);
  }
};

// Accepts TLS connections on a loopback port until stopped; answers any request with 200.
class TlsServer {
 public:
  TlsServer() {
    mContext = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(mContext, mCertificate.certificate);
    SSL_CTX_use_PrivateKey(mContext, mCertificate.key);
    mFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    ::bind(mFd, reinterpret_cast<sockaddr*>(&address), size);
    ::listen(mFd, 4);
    ::getsockname(mFd, reinterpret_cast<sockaddr*>(&address), &size);
    // The address was bound with port 0, which lets the system pick a free port; getsockname has
    // just filled in the real one, in network byte order.
    mPort = ntohs(address.sin_port);
    // The thread starts last, since serve() uses the listening socket and the context at once.
    mThread = std::thread([this] { serve(); });
  }
  ~TlsServer() {
    // The flag is set before the shutdown that wakes a blocked accept(). The join then comes
    // before the socket and context are released, because serve() may still be using them.
    mStopping = true;
    ::shutdown(mFd, SHUT_RDWR);
    mThread.join();
    ::close(mFd);
    SSL_CTX_free(mContext);
  }
  int port() const { return mPort; }
  int handshakes() const { return mHandshakes.load(); }

 private:
  void serve() {
    while (!mStopping) {
      int client = ::accept(mFd, nullptr, nullptr);
      if (client < 0) return;
      SSL* ssl = SSL_new(mContext);
      SSL_set_fd(ssl, client);
      // A client that rejects the certificate breaks off here, so the connection is closed without
      // being counted or answered.
      if (SSL_accept(ssl) == 1) {
        ++mHandshakes;
        static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        char buffer[4096];
        SSL_read(ssl, buffer, sizeof(buffer));
        // The size less one leaves out the terminating zero byte, so the body is exactly the two
        // bytes that Content-Length announces.
        SSL_write(ssl, kAnswer, sizeof(kAnswer) - 1);
        SSL_shutdown(ssl);
      }
      SSL_free(ssl);
      ::close(client);
    }
  }

  // Declared first, so it is complete before the constructor body hands its key and certificate to
  // the context.
  SelfSigned mCertificate;
  SSL_CTX* mContext = nullptr;
  int mFd = -1;
  int mPort = 0;
  // Both atomics are shared between the test's thread and the server thread.
  std::atomic<bool> mStopping{false};
  std::atomic<int> mHandshakes{0};
  std::thread mThread;
};

TEST_F(NetTest, ASelfSignedCertificateIsRefused) {
  TlsServer server;
  Received received;
  engine::HttpRequest* request =
      makeRequest("https://127.0.0.1:" + std::to_string(server.port()) + "/health", received);
  request->setFormFields({{"userId", "12345"}});
  ASSERT_TRUE(sendAndWait(request, received));
  EXPECT_EQ(received.reply.status, 0);
  EXPECT_TRUE(received.reply.body.empty());
  // The error has to name the certificate; otherwise a refused connection or a timeout, which also
  // leaves no status, would pass as well.
  EXPECT_NE(received.reply.error.find("certificate"), std::string::npos) << received.reply.error;
  EXPECT_EQ(server.handshakes(), 0) << "the handshake never completed";
}

TEST_F(NetTest, HttpsToAServerWithoutTlsFails) {
  // The local service speaks plain HTTP, so a TLS handshake with it can only fail.
  Received received;
  ASSERT_TRUE(sendAndWait(
      makeRequest("https://127.0.0.1:" + std::to_string(localService().port()) + "/health", received),
      received));
  EXPECT_EQ(received.reply.status, 0);
  EXPECT_FALSE(received.reply.error.empty());
}

}  // namespace

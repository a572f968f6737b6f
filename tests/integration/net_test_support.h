#pragma once

// Loopback peers for the network tests and benchmarks: an HTTP server in this process, the
// Node socket.io server as a child process, self-signed certificates, and a bounded wait that
// keeps the engine's frames running.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <httplib.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/director.h"
#include "support/child_process.h"

// <arpa/nameser.h>, pulled in by httplib, defines DELETE, which is also an HTTP method name.
#undef DELETE

extern char** environ;

namespace net_testing {

using namespace std::chrono_literals;

// Runs frames until `done` holds or `limit` passes; returns whether it holds.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
}

// Runs frames for `span` (for checking that something does NOT happen).
inline void pumpFor(std::chrono::milliseconds span) {
    pumpUntil([] { return false; }, span);
}

// The md5 digest as 32 lower-case hex digits.
inline std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0xf];
    }
    return text;
}

// gzip (window bits 31) or zlib-wrapped deflate (15), as servers send them.
inline std::string compress(const std::string& text, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A self-signed certificate and its key, written as PEM files into `dir`. `altName` is the
// subjectAltName, e.g. "IP:127.0.0.1" or "DNS:other.test".
struct Certificate {
    std::string certFile;
    std::string keyFile;
};

inline Certificate writeSelfSignedCertificate(const std::filesystem::path& dir,
                                              const std::string& altName) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("loopback test"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    const std::pair<int, std::string> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,digitalSignature,keyCertSign"},
        {NID_subject_alt_name, altName},
    };
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    X509_sign(cert, key, EVP_sha256());

    Certificate files{(dir / "cert.pem").string(), (dir / "key.pem").string()};
    FILE* out = std::fopen(files.certFile.c_str(), "w");
    PEM_write_X509(out, cert);
    std::fclose(out);
    out = std::fopen(files.keyFile.c_str(), "w");
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(key);
    return files;
}

// The certificates a TLS client must accept (a trusted one naming the host) and refuse.
struct TrustCase {
    const char* what;
    const char* altName;
    bool trusted;
    bool accepted;
};
inline const TrustCase kTrustCases[] = {
    {"trusted, right host", "IP:127.0.0.1", true, true},
    {"untrusted", "IP:127.0.0.1", false, false},
    {"trusted, other host", "DNS:other.test", true, false},
};

// An HTTP (or HTTPS) server on 127.0.0.1 and an ephemeral port, serving on its own thread.
class LoopbackHttpServer {
  public:
    LoopbackHttpServer() : _server(std::make_unique<httplib::Server>()) {}
    LoopbackHttpServer(const Certificate& certificate)
        : _server(std::make_unique<httplib::SSLServer>(certificate.certFile.c_str(),
                                                       certificate.keyFile.c_str())) {}
    ~LoopbackHttpServer() { stop(); }

    httplib::Server& routes() { return *_server; }
    // Binds (connections queue from here on) and starts serving.
    void start() {
        _server->set_keep_alive_max_count(100000);
        _server->set_tcp_nodelay(true);
        _port = _server->bind_to_any_port("127.0.0.1");
        if (_port <= 0) {
            throw std::runtime_error("cannot bind a loopback port");
        }
        _thread = std::thread([this] { _server->listen_after_bind(); });
    }
    void stop() {
        if (_thread.joinable()) {
            _server->stop();
            _thread.join();
        }
    }
    int port() const { return _port; }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port) + path;
    }

  private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
};

// A listening socket that never accepts: connections complete, requests are never answered.
class SilentServer {
  public:
    SilentServer() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (::bind(_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(_fd, 16) != 0 ||
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("cannot open a silent loopback port");
        }
        _port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(_fd); }
    int port() const { return _port; }

  private:
    int _fd = -1;
    int _port = 0;
};

// A loopback port nobody listens on (bound, then released).
inline int refusedPort() {
    SilentServer closed;
    return closed.port();
}

using testing_support::runProgram;

// The Node socket.io peer (tools/socketio-peer/server.js) as a child process. It listens on an
// ephemeral port, reports "LISTENING <port>" and "DISCONNECT <reason>" lines, and exits when
// its standard input closes. stop() freezes it (SIGSTOP) to play a server that stops answering.
class NodePeer {
  public:
    explicit NodePeer(const std::vector<std::string>& options) : _process(arguments(options)) {
        const std::string listening = _process.waitForLine("LISTENING ", 15s);
        if (listening.empty()) {
            throw std::runtime_error(
                "the socket.io peer did not start (is node on PATH and "
                "tools/socketio-peer installed?)");
        }
        _port = std::stoi(listening.substr(10));
    }

    int port() const { return _port; }
    std::string url(const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port);
    }
    void stop() { _process.pause(); }
    void resume() { _process.resume(); }
    void kill() { _process.kill(); }
    pid_t pid() const { return _process.pid(); }

    // Lines the peer printed so far that start with `prefix`.
    std::vector<std::string> lines(const std::string& prefix) { return _process.lines(prefix); }
    // The first line starting with `prefix`, waiting for it up to `limit`; empty when none came.
    std::string waitForLine(const std::string& prefix, std::chrono::milliseconds limit) {
        return _process.waitForLine(prefix, limit);
    }

  private:
    static std::vector<std::string> arguments(const std::vector<std::string>& options) {
        std::vector<std::string> args = {"node", GALDORA_SOCKETIO_PEER_DIR "/server.js"};
        args.insert(args.end(), options.begin(), options.end());
        return args;
    }

    testing_support::ChildProcess _process;
    int _port = 0;
};

}  // namespace net_testing

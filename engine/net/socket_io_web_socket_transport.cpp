#include "engine/net/socket_io_web_socket_transport.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cctype>
#include <cmath>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "engine/net/socket_io_codec.h"

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
// Everything runs on the transport's one io_context: its concrete executor type, rather than
// the type-erased default, keeps the composed websocket operations small to compile.
using Executor = asio::io_context::executor_type;
using TcpStream = beast::basic_stream<tcp, Executor>;
using Resolver = tcp::resolver::rebind_executor<Executor>::other;
using Timer = asio::steady_timer::rebind_executor<Executor>::other;

namespace {
class Link;
class Session;
}  // namespace

// What the worker thread and the main thread's handles share.
struct SocketIOWebSocketTransport::Core {
    explicit Core(Options opts) : options(std::move(opts)) {
        tls.set_verify_mode(ssl::verify_peer);
        boost::system::error_code ignored;
        if (options.caFile.empty()) {
            tls.set_default_verify_paths(ignored);
        } else {
            tls.load_verify_file(options.caFile, ignored);
        }
    }

    // Runs `work` on the worker thread, unless the transport is gone.
    template <class Work>
    void post(Work work) {
        std::lock_guard lock(mutex);
        if (!stopped) {
            asio::post(io, std::move(work));
        }
    }

    asio::io_context io;
    // Keeps the worker running while the transport exists.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{
        asio::make_work_guard(io)};
    ssl::context tls{ssl::context::tls_client};
    const Options options;
    std::mutex mutex;
    bool stopped = false;
    // Worker thread only: what the transport cuts when it goes.
    std::vector<std::weak_ptr<Session>> sessions;
    std::vector<std::weak_ptr<Link>> links;
};

namespace {

using Core = SocketIOWebSocketTransport::Core;
using Address = SocketIOWebSocketTransport::Address;

// Reports of one websocket connection, tagged with the connection's number so that news of
// an older one is ignored.
class LinkOwner {
  public:
    virtual ~LinkOwner() = default;
    virtual void linkOpened(uint64_t link) = 0;
    virtual void linkFrame(uint64_t link, std::string_view text) = 0;
    virtual void linkLost(uint64_t link, std::string reason) = 0;
};

// One websocket connection (one attempt of a session). Worker thread only.
class Link {
  public:
    virtual ~Link() = default;
    virtual void start() = 0;
    virtual void send(std::string frame) = 0;
    // Sends what is queued, then the websocket close.
    virtual void close() = 0;
    // Cuts the connection now.
    virtual void abort() = 0;
};

bool isIpAddress(const std::string& host) {
    boost::system::error_code error;
    asio::ip::make_address(host, error);
    return !error;
}

template <bool kTls>
class WebSocketLink : public Link, public std::enable_shared_from_this<WebSocketLink<kTls>> {
  public:
    using Stream = std::conditional_t<kTls, websocket::stream<beast::ssl_stream<TcpStream>>,
                                      websocket::stream<TcpStream>>;

    WebSocketLink(Core& core, const Address& address, std::weak_ptr<LinkOwner> owner, uint64_t id)
        : _core(core),
          _address(address),
          _owner(std::move(owner)),
          _id(id),
          _resolver(core.io),
          _ws(makeStream(core)) {}

    void start() override {
        _resolver.async_resolve(
            _address.host, _address.port,
            [self = this->shared_from_this()](beast::error_code error,
                                              tcp::resolver::results_type found) {
                if (error || self->_ended) {
                    return self->lost("cannot resolve the host: " + error.message());
                }
                beast::get_lowest_layer(self->_ws).async_connect(
                    found, [self](beast::error_code error, const tcp::endpoint&) {
                        if (error || self->_ended) {
                            return self->lost("cannot connect: " + error.message());
                        }
                        self->secure();
                    });
            });
    }

    void send(std::string frame) override {
        if (_ended) {
            return;
        }
        _queue.push_back(std::move(frame));
        if (!_writing && _upgraded) {
            write();
        }
    }

    void close() override {
        if (_ended) {
            return;
        }
        _closing = true;
        if (!_upgraded) {
            return abort();
        }
        if (!_writing) {
            sendClose();
        }
    }

    void abort() override {
        _ended = true;
        _resolver.cancel();
        boost::system::error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }

  private:
    static Stream makeStream(Core& core) {
        if constexpr (kTls) {
            return Stream(core.io, core.tls);
        } else {
            return Stream(core.io);
        }
    }

    void secure() {
        if constexpr (kTls) {
            auto& tls = _ws.next_layer();
            if (!isIpAddress(_address.host)) {
                SSL_set_tlsext_host_name(tls.native_handle(), _address.host.c_str());
            }
            tls.set_verify_mode(ssl::verify_peer);
            tls.set_verify_callback(ssl::host_name_verification(_address.host));
            beast::get_lowest_layer(_ws).expires_after(_core.options.connectTimeout);
            tls.async_handshake(ssl::stream_base::client, [self = this->shared_from_this()](
                                                              beast::error_code error) {
                if (error || self->_ended) {
                    return self->lost("TLS handshake failed: " + error.message());
                }
                self->upgrade();
            });
        } else {
            upgrade();
        }
    }

    void upgrade() {
        beast::get_lowest_layer(_ws).expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = _core.options.connectTimeout;
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        _ws.set_option(timeouts);
        _ws.read_message_max(SocketIOCodec::kMaxFrameSize);
        _ws.text(true);
        _ws.async_handshake(
            _address.hostHeader, _address.target,
            [self = this->shared_from_this()](beast::error_code error) {
                if (error || self->_ended) {
                    return self->lost("websocket upgrade failed: " + error.message());
                }
                self->_upgraded = true;
                if (auto owner = self->report()) {
                    owner->linkOpened(self->_id);
                }
                if (!self->_queue.empty()) {
                    self->write();
                }
                self->read();
            });
    }

    void read() {
        _ws.async_read(_buffer, [self = this->shared_from_this()](beast::error_code error, size_t) {
            if (error) {
                return self->lost(error == websocket::error::closed
                                      ? "transport close"
                                      : "transport error: " + error.message());
            }
            // The frame is read in place: a flat buffer holds it in one piece.
            const auto bytes = self->_buffer.cdata();
            const std::string_view text(static_cast<const char*>(bytes.data()), bytes.size());
            if (self->_ws.got_text()) {
                if (auto owner = self->report()) {
                    owner->linkFrame(self->_id, text);
                }
            }
            self->_buffer.consume(self->_buffer.size());
            if (!self->_ended) {
                self->read();
            }
        });
    }

    void write() {
        _writing = true;
        _ws.async_write(asio::buffer(_queue.front()),
                        [self = this->shared_from_this()](beast::error_code error, size_t) {
                            self->_writing = false;
                            if (error) {
                                return self->lost("transport error: " + error.message());
                            }
                            self->_queue.pop_front();
                            if (self->_ended) {
                                return;
                            }
                            if (!self->_queue.empty()) {
                                self->write();
                            } else if (self->_closing) {
                                self->sendClose();
                            }
                        });
    }

    void sendClose() {
        _ended = true;
        _ws.async_close(websocket::close_code::normal,
                        [self = this->shared_from_this()](beast::error_code) { self->abort(); });
    }

    // The owner, while this link still reports (not ended, owner alive).
    std::shared_ptr<LinkOwner> report() { return _ended ? nullptr : _owner.lock(); }

    // The connection failed or ended (nothing more is reported once the link has ended).
    void lost(std::string reason) {
        if (_ended) {
            return;
        }
        auto owner = _owner.lock();
        abort();
        if (owner) {
            owner->linkLost(_id, std::move(reason));
        }
    }

    Core& _core;
    Address _address;
    std::weak_ptr<LinkOwner> _owner;
    uint64_t _id;
    Resolver _resolver;
    Stream _ws;
    beast::flat_buffer _buffer;
    std::deque<std::string> _queue;
    bool _upgraded = false;
    bool _writing = false;
    bool _closing = false;
    bool _ended = false;
};

// One Socket.IO session: its connections one after another, the heartbeat and reconnection.
// Worker thread only. Its pending timers keep it alive; it ends when it closes.
class Session : public LinkOwner, public std::enable_shared_from_this<Session> {
  public:
    Session(Core& core, Address address, std::shared_ptr<SocketIOSessionListener> listener)
        : _core(core),
          _address(std::move(address)),
          _listener(std::move(listener)),
          _connectTimer(core.io),
          _pingTimer(core.io),
          _retryTimer(core.io),
          _random(std::random_device{}()) {}

    void start() {
        std::erase_if(_core.sessions, [](const auto& session) { return session.expired(); });
        _core.sessions.push_back(weak_from_this());
        connectLink();
    }

    void send(const std::string& frame) {
        if (_phase == Phase::CONNECTED) {
            _link->send(frame);
        }
    }

    // The client ends the session: the server hears a disconnect when the session is up.
    void close() {
        if (_phase == Phase::CONNECTED) {
            _link->send(SocketIOCodec::disconnect(_address.nsp));
            _link->close();
            _link.reset();
        }
        abort();
    }

    void abort() {
        _phase = Phase::CLOSED;
        cancelTimers();
        if (_link) {
            _link->abort();
            _link.reset();
        }
    }

    void linkOpened(uint64_t link) override {
        if (link == _linkId && _phase == Phase::CONNECTING) {
            _phase = Phase::AWAITING_OPEN;
        }
    }

    void linkFrame(uint64_t link, std::string_view text) override {
        if (link != _linkId) {
            return;
        }
        const SocketIOFrame frame = SocketIOCodec::decode(text);
        const bool ours = frame.nsp == _address.nsp;
        using Type = SocketIOFrame::Type;
        switch (_phase) {
            case Phase::AWAITING_OPEN:
                if (frame.type != Type::OPEN) {
                    return attemptFailed("no open packet from the server");
                }
                _pingWait = frame.pingInterval + frame.pingTimeout;
                armPingWatchdog();
                _phase = Phase::AWAITING_CONNECT;
                _link->send(SocketIOCodec::connect(_address.nsp));
                return;
            case Phase::AWAITING_CONNECT:
                if (frame.type == Type::PING) {
                    return answerPing();
                }
                if (frame.type == Type::CLOSE) {
                    return attemptFailed("transport close");
                }
                if (ours && frame.type == Type::CONNECT_ERROR) {
                    return refused(frame.error);
                }
                if (ours && frame.type == Type::CONNECT) {
                    _connectTimer.cancel();
                    _phase = Phase::CONNECTED;
                    _attempt = 0;
                    _everConnected = true;
                    _listener->connected();
                }
                return;
            case Phase::CONNECTED:
                if (frame.type == Type::PING) {
                    return answerPing();
                }
                if (frame.type == Type::CLOSE) {
                    return lost("transport close");
                }
                if (ours && frame.type == Type::EVENT) {
                    _listener->event(frame.name, frame.payload);
                } else if (ours && frame.type == Type::DISCONNECT) {
                    abort();
                    _listener->closed("io server disconnect");
                }
                return;
            default:
                return;
        }
    }

    void linkLost(uint64_t link, std::string reason) override {
        if (link != _linkId) {
            return;
        }
        if (_phase == Phase::CONNECTED) {
            lost(std::move(reason));
        } else if (connecting()) {
            attemptFailed(std::move(reason));
        }
    }

  private:
    enum class Phase {
        CONNECTING,
        AWAITING_OPEN,
        AWAITING_CONNECT,
        CONNECTED,
        WAITING_TO_RETRY,
        CLOSED
    };

    bool connecting() const {
        return _phase == Phase::CONNECTING || _phase == Phase::AWAITING_OPEN ||
               _phase == Phase::AWAITING_CONNECT;
    }

    void connectLink() {
        _phase = Phase::CONNECTING;
        const uint64_t id = ++_linkId;
        if (_address.tls) {
            _link = std::make_shared<WebSocketLink<true>>(_core, _address, weak_from_this(), id);
        } else {
            _link = std::make_shared<WebSocketLink<false>>(_core, _address, weak_from_this(), id);
        }
        std::erase_if(_core.links, [](const auto& link) { return link.expired(); });
        _core.links.push_back(_link);
        _link->start();
        _connectTimer.expires_after(_core.options.connectTimeout);
        _connectTimer.async_wait([self = shared_from_this(), id](beast::error_code error) {
            if (!error && id == self->_linkId && self->connecting()) {
                self->attemptFailed("connection timed out");
            }
        });
    }

    void answerPing() {
        _link->send(SocketIOCodec::pong());
        armPingWatchdog();
    }

    void armPingWatchdog() {
        const uint64_t arm = ++_pingArm;
        _pingTimer.expires_after(_pingWait);
        _pingTimer.async_wait([self = shared_from_this(), arm](beast::error_code error) {
            if (error || arm != self->_pingArm) {
                return;
            }
            if (self->_phase == Phase::CONNECTED) {
                self->lost("ping timeout");
            } else if (self->connecting()) {
                self->attemptFailed("ping timeout");
            }
        });
    }

    void dropLink() {
        if (_link) {
            _link->abort();
            _link.reset();
        }
        ++_pingArm;
        _pingTimer.cancel();
        _connectTimer.cancel();
    }

    // An attempt did not bring the session up: retried when a session was up before.
    void attemptFailed(std::string reason) {
        dropLink();
        if (_everConnected) {
            return retryLater();
        }
        abort();
        _listener->failed(std::move(reason));
    }

    void refused(const std::string& message) {
        _link->close();
        _link.reset();
        abort();
        _listener->failed("connection refused by the server: " + message);
    }

    void lost(std::string reason) {
        dropLink();
        _listener->dropped(std::move(reason));
        retryLater();
    }

    void retryLater() {
        _phase = Phase::WAITING_TO_RETRY;
        const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(_random);
        _retryTimer.expires_after(
            SocketIOWebSocketTransport::reconnectDelay(_core.options, _attempt++, draw));
        _retryTimer.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error && self->_phase == Phase::WAITING_TO_RETRY) {
                self->connectLink();
            }
        });
    }

    void cancelTimers() {
        ++_pingArm;
        _connectTimer.cancel();
        _pingTimer.cancel();
        _retryTimer.cancel();
    }

    Core& _core;
    const Address _address;
    const std::shared_ptr<SocketIOSessionListener> _listener;
    Phase _phase = Phase::CONNECTING;
    std::shared_ptr<Link> _link;
    uint64_t _linkId = 0;
    uint64_t _pingArm = 0;
    std::chrono::milliseconds _pingWait{0};
    int _attempt = 0;
    bool _everConnected = false;
    Timer _connectTimer;
    Timer _pingTimer;
    Timer _retryTimer;
    std::minstd_rand _random;
};

// The main thread's handle on a session.
class Connection : public SocketIOConnection {
  public:
    Connection(std::shared_ptr<Core> core, std::weak_ptr<Session> session, std::string nsp)
        : _core(std::move(core)), _session(std::move(session)), _nsp(std::move(nsp)) {}

    ~Connection() override {
        _core->post([session = _session] {
            if (auto alive = session.lock()) {
                alive->close();
            }
        });
    }

    void emit(const std::string& event, const std::string& text) override {
        auto frame = SocketIOCodec::event(_nsp, event, text);
        if (!frame) {
            return;  // not valid UTF-8: a websocket text frame cannot carry it
        }
        _core->post([session = _session, frame = std::move(*frame)] {
            if (auto alive = session.lock()) {
                alive->send(frame);
            }
        });
    }

  private:
    std::shared_ptr<Core> _core;
    std::weak_ptr<Session> _session;
    std::string _nsp;
};

// A session that can never start: reports its failure once, like a session would.
class FailedConnection : public SocketIOConnection {
  public:
    void emit(const std::string&, const std::string&) override {}
};

bool hasStrayCharacters(const std::string& uri) {
    return std::any_of(uri.begin(), uri.end(), [](unsigned char c) {
        return c <= ' ' || c == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\';
    });
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

SocketIOWebSocketTransport::SocketIOWebSocketTransport(Options options)
    : _core(std::make_shared<Core>(std::move(options))) {
    _worker = std::thread([core = _core] { core->io.run(); });
}

SocketIOWebSocketTransport::~SocketIOWebSocketTransport() {
    {
        std::lock_guard lock(_core->mutex);
        _core->stopped = true;
        // Cut every session; the worker then runs out of work and returns.
        asio::post(_core->io, [core = _core.get()] {
            for (auto& weak : core->sessions) {
                if (auto session = weak.lock()) {
                    session->abort();
                }
            }
            for (auto& weak : core->links) {
                if (auto link = weak.lock()) {
                    link->abort();
                }
            }
            core->sessions.clear();
            core->links.clear();
            core->work.reset();
        });
    }
    _worker.join();
}

std::unique_ptr<SocketIOConnection> SocketIOWebSocketTransport::open(
    const std::string& uri, std::shared_ptr<SocketIOSessionListener> listener) {
    auto address = parseAddress(uri);
    if (!address) {
        listener->failed("not a socket address: " + uri);
        return std::make_unique<FailedConnection>();
    }
    auto session = std::make_shared<Session>(*_core, *address, std::move(listener));
    _core->post([session] { session->start(); });
    return std::make_unique<Connection>(_core, session, address->nsp);
}

std::optional<SocketIOWebSocketTransport::Address> SocketIOWebSocketTransport::parseAddress(
    const std::string& uri) {
    if (hasStrayCharacters(uri)) {
        return std::nullopt;
    }
    const size_t schemeEnd = uri.find("://");
    if (schemeEnd == std::string::npos) {
        return std::nullopt;
    }
    const std::string scheme = lower(uri.substr(0, schemeEnd));
    Address address;
    if (scheme == "ws" || scheme == "http") {
        address.tls = false;
    } else if (scheme == "wss" || scheme == "https") {
        address.tls = true;
    } else {
        return std::nullopt;
    }
    std::string rest = uri.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find('#'));
    const size_t authorityEnd = rest.find_first_of("/?");
    const std::string authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string::npos ? "" : rest.substr(authorityEnd);
    if (authority.find('@') != std::string::npos) {
        return std::nullopt;
    }

    std::string port;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) {
            return std::nullopt;
        }
        address.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') {
                return std::nullopt;
            }
            port = authority.substr(close + 2);
        }
    } else {
        const size_t colon = authority.find(':');
        address.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            port = authority.substr(colon + 1);
        }
    }
    if (address.host.empty()) {
        return std::nullopt;
    }
    const char* defaultPort = address.tls ? "443" : "80";
    if (port.empty()) {
        port = defaultPort;
    }
    const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), digit) || std::stoi(port) < 1 ||
        std::stoi(port) > 65535) {
        return std::nullopt;
    }
    address.port = port;
    const bool v6 = address.host.find(':') != std::string::npos;
    address.hostHeader =
        (v6 ? "[" + address.host + "]" : address.host) + (port == defaultPort ? "" : ":" + port);

    const size_t queryStart = rest.find('?');
    const std::string path = rest.substr(0, queryStart);
    const std::string query = queryStart == std::string::npos ? "" : rest.substr(queryStart + 1);
    address.nsp = path.empty() || path == "/" ? "/" : path;
    address.target = "/socket.io/?EIO=4&transport=websocket" + (query.empty() ? "" : "&" + query);
    return address;
}

std::chrono::milliseconds SocketIOWebSocketTransport::reconnectDelay(const Options& options,
                                                                     int attempt, double draw) {
    const double max = static_cast<double>(options.reconnectDelayMax.count());
    const double base = std::min(max, static_cast<double>(options.reconnectDelay.count()) *
                                          std::pow(2.0, std::clamp(attempt, 0, 40)));
    const double jittered = base * (1.0 + options.randomizationFactor * (2.0 * draw - 1.0));
    return std::chrono::milliseconds(static_cast<int64_t>(std::clamp(jittered, 0.0, max)));
}

}  // namespace engine

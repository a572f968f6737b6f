#include "engine/net/socket_io_web_socket_transport.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "engine/net/socket_io_codec.h"
#include "engine/net/web_socket_link.h"

namespace engine {

namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;
using Timer = asio::steady_timer::rebind_executor<asio::io_context::executor_type>::other;

namespace {
class Session;
}  // namespace

// What the worker thread and the main thread's handles share.
struct SocketIOWebSocketTransport::Core {
    using Clock = std::chrono::steady_clock;
    // How long after work from the main thread the worker polls without sleeping: the reply to
    // a frame just sent then finds it awake (waking a sleeping thread costs more than a frame).
    // A reply on a quiet loopback takes some 50 us; the window is short so that on a busy
    // machine the worker soon sleeps, and a sleeper is run sooner than a spinner when woken.
    static constexpr auto kReplyWindow = std::chrono::microseconds(100);

    explicit Core(Options opts) : options(std::move(opts)) {
        tls.set_verify_mode(ssl::verify_peer);
        boost::system::error_code ignored;
        if (options.caFile.empty()) {
            tls.set_default_verify_paths(ignored);
        } else {
            tls.load_verify_file(options.caFile, ignored);
        }
    }

    // Runs `work` on the worker thread, unless the transport is gone. Work from the main
    // thread (an emit, a connection opened or closed) may draw a reply: the worker keeps
    // reading eagerly for a while after it.
    template <class Work>
    void post(Work work) {
        std::lock_guard lock(mutex);
        if (!stopped) {
            asio::post(io, std::move(work));
            awaitReplyUntil.store(Clock::now() + kReplyWindow, std::memory_order_relaxed);
            posted = true;
            posts.notify_one();
        }
    }

    // The worker: lets frames gather for up to `wait`, waking at once for posted work.
    void gather(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex);
        posts.wait_for(lock, wait, [this] { return posted; });
        posted = false;
    }

    bool awaitingReply() const {
        return Clock::now() < awaitReplyUntil.load(std::memory_order_relaxed);
    }

    asio::io_context io;
    // Keeps the worker running while the transport exists.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{
        asio::make_work_guard(io)};
    ssl::context tls{ssl::context::tls_client};
    const Options options;
    std::mutex mutex;
    bool stopped = false;
    // Work was posted since the worker last gathered.
    bool posted = false;
    std::condition_variable posts;
    std::atomic<Clock::time_point> awaitReplyUntil{Clock::time_point{}};
    // Worker thread only: frames read since the worker last waited.
    int framesRead = 0;
    // Worker thread only: what the transport cuts when it goes.
    std::vector<std::weak_ptr<Session>> sessions;
    std::vector<std::weak_ptr<WebSocketLink>> links;
};

namespace {

using Core = SocketIOWebSocketTransport::Core;
using Address = SocketIOWebSocketTransport::Address;

// One Socket.IO session: its connections one after another, the heartbeat and reconnection.
// Worker thread only. Its pending timers keep it alive; it ends when it closes.
class Session : public WebSocketLinkOwner, public std::enable_shared_from_this<Session> {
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
        ++_core.framesRead;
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
        const WebSocketLinkSetup setup{_core.io, _core.tls, _core.options.connectTimeout};
        _link = _address.tls ? makeTlsWebSocketLink(setup, _address, weak_from_this(), id)
                             : makePlainWebSocketLink(setup, _address, weak_from_this(), id);
        std::erase_if(_core.links, [](const auto& link) { return link.expired(); });
        _core.links.push_back(_link);
        _link->start();
        _connectTimer.expires_after(_core.options.connectTimeout);
        _connectTimer.async_wait([self = shared_from_this(), id](boost::system::error_code error) {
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
        _pingTimer.async_wait([self = shared_from_this(), arm](boost::system::error_code error) {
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
        _retryTimer.async_wait([self = shared_from_this()](boost::system::error_code error) {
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
    std::shared_ptr<WebSocketLink> _link;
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

// How long the worker lets frames gather in a burst (more than one frame read at a wake-up) when
// no reply is awaited. Each small frame read as it lands costs both ends a wake-up and an
// acknowledgement; read together, a burst costs a fraction of that. The frame loop takes in what
// came only once per frame, so the wait is not seen; a lone frame is read at once.
constexpr auto kGatherWait = std::chrono::milliseconds(2);

// The worker's loop: polls without sleeping while a reply may be on its way, otherwise waits
// for the socket and, in a burst, lets the next frames gather before it reads again.
// Returns when the transport is gone and its work has run out.
void runWorker(Core& core) {
    asio::io_context& io = core.io;
    for (;;) {
        if (core.awaitingReply()) {
            if (io.poll() == 0 && io.stopped()) {
                return;
            }
            continue;
        }
        core.framesRead = 0;
        if (io.run_one() == 0) {
            return;
        }
        io.poll();
        if (core.framesRead > 1 && !core.awaitingReply()) {
            core.gather(kGatherWait);
        }
    }
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

SocketIOWebSocketTransport::SocketIOWebSocketTransport(Options options)
    : _core(std::make_shared<Core>(std::move(options))) {
    _worker = std::thread([core = _core] { runWorker(*core); });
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
        _core->posted = true;
        _core->posts.notify_one();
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

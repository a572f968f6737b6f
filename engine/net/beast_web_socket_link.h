#pragma once

// The websocket link over Boost.Beast, for the units that compile its two kinds.

#include <openssl/ssl.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <string>
#include <type_traits>

#include "engine/net/socket_io_codec.h"
#include "engine/net/web_socket_link.h"

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// Everything runs on the transport's one io_context: its concrete executor type, rather than
// the type-erased default, keeps the composed websocket operations smaller to compile. A plain
// socket rather than beast's timed stream, for the same reason: the session's connect timer
// already bounds each attempt and aborts the link when it runs out.
using TcpStream = asio::basic_stream_socket<tcp, asio::io_context::executor_type>;
using Resolver = tcp::resolver::rebind_executor<asio::io_context::executor_type>::other;

// One connection: resolve, connect, TLS handshake (kTls), websocket upgrade, then frames both
// ways. Worker thread only.
template <bool kTls>
class BeastWebSocketLink : public WebSocketLink,
                           public std::enable_shared_from_this<BeastWebSocketLink<kTls>> {
  public:
    using Address = SocketIOWebSocketTransport::Address;
    // Without permessage-deflate (never offered), which keeps its code out of the build.
    using Stream = std::conditional_t<kTls, websocket::stream<beast::ssl_stream<TcpStream>, false>,
                                      websocket::stream<TcpStream, false>>;

    BeastWebSocketLink(const WebSocketLinkSetup& setup, const Address& address,
                       std::weak_ptr<WebSocketLinkOwner> owner, uint64_t id)
        : _setup(setup),
          _address(address),
          _owner(std::move(owner)),
          _id(id),
          _resolver(setup.io),
          _ws(makeStream(setup)) {}

    void start() override;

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
        beast::get_lowest_layer(_ws).close(ignored);
    }

  private:
    static Stream makeStream(const WebSocketLinkSetup& setup) {
        if constexpr (kTls) {
            return Stream(setup.io, setup.tls);
        } else {
            return Stream(setup.io);
        }
    }

    static bool isIpAddress(const std::string& host) {
        boost::system::error_code error;
        asio::ip::make_address(host, error);
        return !error;
    }

    // The connection's steps, each instantiated in a unit of its own (see below).
    void secure();
    void upgrade();
    void read();
    void write();
    void sendClose();

    // The owner, while this link still reports (not ended, owner alive).
    std::shared_ptr<WebSocketLinkOwner> report() { return _ended ? nullptr : _owner.lock(); }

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

    const WebSocketLinkSetup _setup;
    Address _address;
    std::weak_ptr<WebSocketLinkOwner> _owner;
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

template <bool kTls>
void BeastWebSocketLink<kTls>::start() {
    _resolver.async_resolve(
        _address.host, _address.port,
        [self = this->shared_from_this()](beast::error_code error,
                                          tcp::resolver::results_type found) {
            if (error || self->_ended) {
                return self->lost("cannot resolve the host: " + error.message());
            }
            asio::async_connect(beast::get_lowest_layer(self->_ws), found,
                                [self](beast::error_code error, const tcp::endpoint&) {
                                    if (error || self->_ended) {
                                        return self->lost("cannot connect: " + error.message());
                                    }
                                    // Small frames go out at once: with Nagle's algorithm a frame
                                    // sent while another is unacknowledged waits for the peer's
                                    // delayed acknowledgement (about 40 ms).
                                    boost::system::error_code ignored;
                                    beast::get_lowest_layer(self->_ws).set_option(
                                        tcp::no_delay(true), ignored);
                                    self->secure();
                                });
        });
}

template <bool kTls>
void BeastWebSocketLink<kTls>::secure() {
    if constexpr (kTls) {
        auto& tls = _ws.next_layer();
        if (!isIpAddress(_address.host)) {
            SSL_set_tlsext_host_name(tls.native_handle(), _address.host.c_str());
        }
        tls.set_verify_mode(ssl::verify_peer);
        tls.set_verify_callback(ssl::host_name_verification(_address.host));
        tls.async_handshake(ssl::stream_base::client,
                            [self = this->shared_from_this()](beast::error_code error) {
                                if (error || self->_ended) {
                                    return self->lost("TLS handshake failed: " + error.message());
                                }
                                self->upgrade();
                            });
    } else {
        upgrade();
    }
}

template <bool kTls>
void BeastWebSocketLink<kTls>::upgrade() {
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = _setup.connectTimeout;
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    _ws.set_option(timeouts);
    _ws.read_message_max(SocketIOCodec::kMaxFrameSize);
    _ws.text(true);
    _ws.async_handshake(_address.hostHeader, _address.target,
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

template <bool kTls>
void BeastWebSocketLink<kTls>::read() {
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

template <bool kTls>
void BeastWebSocketLink<kTls>::write() {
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

template <bool kTls>
void BeastWebSocketLink<kTls>::sendClose() {
    _ended = true;
    _ws.async_close(websocket::close_code::normal,
                    [self = this->shared_from_this()](beast::error_code) { self->abort(); });
}

// Each kind's steps are instantiated in the units that define them, so that the heaviest code of
// the build is spread over units compiled side by side: the upgrade (the HTTP request and the
// reply's parser over the stream) in a unit of its own, as are reading and writing over TLS;
// connecting and closing beside the kind's factory.
extern template void BeastWebSocketLink<false>::start();
extern template void BeastWebSocketLink<false>::secure();
extern template void BeastWebSocketLink<false>::upgrade();
extern template void BeastWebSocketLink<false>::read();
extern template void BeastWebSocketLink<false>::write();
extern template void BeastWebSocketLink<false>::sendClose();
extern template void BeastWebSocketLink<true>::start();
extern template void BeastWebSocketLink<true>::secure();
extern template void BeastWebSocketLink<true>::upgrade();
extern template void BeastWebSocketLink<true>::read();
extern template void BeastWebSocketLink<true>::write();
extern template void BeastWebSocketLink<true>::sendClose();

}  // namespace engine

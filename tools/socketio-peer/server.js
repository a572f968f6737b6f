// Loopback socket.io server for the socket client's integration tests and benchmark.
//
//   node server.js [--port N] [--ping-interval MS] [--ping-timeout MS] [--cert PEM --key PEM]
//
// Listens on 127.0.0.1 (port 0 picks a free one), prints "LISTENING <port>" once ready and
// "DISCONNECT <reason>" whenever a client's session ends. Stops when its standard input closes,
// so a test that dies takes its peer with it.
//
// Events a client may emit:
//   "echo"              -> "echo" with the same arguments
//   "send_object"       -> "data" with an object argument
//   "send_string"       -> "data" with a string argument
//   "server_disconnect" -> the server ends the socket.io session (the client must not reconnect)
//   "drop_transport"    -> the server closes the websocket under the session (the client should)
//   "flood" {count: n}  -> n "item" events {"n": 0} ... {"n": n - 1}, as fast as it can send
// Sent by the server on its own:
//   "welcome"   {"connection": n} when a session starts (n counts from 1 for the process)
//   "pong_seen" {"pongs": n} each time the client answers a ping
"use strict";

const fs = require("fs");
const http = require("http");
const https = require("https");
const { Server } = require("socket.io");

function option(name, fallback) {
    const at = process.argv.indexOf(name);
    return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const port = Number(option("--port", "0"));
const pingInterval = Number(option("--ping-interval", "25000"));
const pingTimeout = Number(option("--ping-timeout", "20000"));
const certFile = option("--cert", "");
const keyFile = option("--key", "");

const httpServer = certFile
    ? https.createServer({ cert: fs.readFileSync(certFile), key: fs.readFileSync(keyFile) })
    : http.createServer();
const io = new Server(httpServer, { pingInterval, pingTimeout, transports: ["websocket"] });

let connections = 0;
io.on("connection", (socket) => {
    connections += 1;
    let pongs = 0;
    socket.conn.on("heartbeat", () => {
        pongs += 1;
        socket.emit("pong_seen", { pongs });
    });
    socket.on("echo", (...args) => socket.emit("echo", ...args));
    socket.on("send_object", () => socket.emit("data", { kind: "object", list: [1, 2, 3] }));
    socket.on("send_string", () => socket.emit("data", 'a "quoted" string'));
    socket.on("server_disconnect", () => socket.disconnect(true));
    socket.on("drop_transport", () => socket.conn.close());
    socket.on("flood", (request) => {
        const count = Math.min(Number(request && request.count) || 0, 1000000);
        for (let n = 0; n < count; n += 1) {
            socket.emit("item", { n });
        }
    });
    socket.on("disconnect", (reason) => process.stdout.write(`DISCONNECT ${reason}\n`));
    socket.emit("welcome", { connection: connections });
});

httpServer.listen(port, "127.0.0.1", () => {
    process.stdout.write(`LISTENING ${httpServer.address().port}\n`);
});

process.stdin.on("end", () => process.exit(0));
process.stdin.resume();

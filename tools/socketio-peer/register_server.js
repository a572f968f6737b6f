// Stand-in socket server of the game for the demo and the end-to-end tests.
//
//   node register_server.js [--port N] [--dev-server URL] [--watch-stdin]
//
// Listens on 127.0.0.1 (port 8586 by default, 0 picks a free one) and prints "LISTENING <port>"
// once ready, "REGISTERED <player id>" for each registration, "REFUSED <player id>" for each
// refused one and "PUSHED <type> <count>" for each pushed message. With --watch-stdin it stops
// when its standard input closes.
//
// A registration proves who registers: the player id comes with the session's access token, and
// the dev server (--dev-server, http://127.0.0.1:8585 by default) is asked whether they are
// those of a login. A mismatch, a malformed registration or an unreachable dev server refuses it.
//
// Socket events a client may emit:
//   "register_user" {"playerId": id, "accessToken": token}
//        -> "register_callback" {"Msg": "REGISTERED", "playerId": id}
//        or "register_refused" {"error": reason}, and the server ends the session
//   "ping" <anything>            -> "pong" {"type": 100}
// Plain HTTP on the same port:
//   POST /global_message <JSON object with a numeric "type">
//        -> "global_message" with that object to every registered client; answers {"sent": n}
"use strict";

const http = require("http");
const { Server } = require("socket.io");

function option(name, fallback) {
    const at = process.argv.indexOf(name);
    return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const port = Number(option("--port", "8586"));
const devServer = new URL("/__control/session", option("--dev-server", "http://127.0.0.1:8585"));
const maxBody = 64 * 1024;
const registered = new Set();

function answer(res, status, value) {
    res.writeHead(status, { "Content-Type": "application/json" });
    res.end(JSON.stringify(value));
}

function pushGlobalMessage(req, res) {
    let body = "";
    req.setEncoding("utf8");
    req.on("data", (chunk) => {
        body += chunk;
        if (body.length > maxBody) {
            answer(res, 413, { error: "body too large" });
            req.destroy();
        }
    });
    req.on("end", () => {
        let message;
        try {
            message = JSON.parse(body);
        } catch (error) {
            message = null;
        }
        if (!message || typeof message !== "object" || Array.isArray(message) ||
            typeof message.type !== "number") {
            answer(res, 400, { error: "expected a JSON object with a numeric \"type\"" });
            return;
        }
        for (const socket of registered) {
            socket.emit("global_message", message);
        }
        process.stdout.write(`PUSHED ${message.type} ${registered.size}\n`);
        answer(res, 200, { sent: registered.size });
    });
}

const httpServer = http.createServer((req, res) => {
    if (req.method === "POST" && req.url === "/global_message") {
        pushGlobalMessage(req, res);
    } else {
        answer(res, 404, { error: "unknown path" });
    }
});
const io = new Server(httpServer, { transports: ["websocket"] });

// Asks the dev server whether the token is that of a login of the player; calls back with a
// boolean, false on any failure.
function sessionIsValid(playerId, accessToken, done) {
    const body = JSON.stringify({ playerId, accessToken });
    const request = http.request(devServer, {
        method: "POST",
        headers: { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(body) },
        timeout: 5000,
    }, (res) => {
        let text = "";
        res.setEncoding("utf8");
        res.on("data", (chunk) => { text += chunk; });
        res.on("end", () => {
            try {
                done(res.statusCode === 200 && JSON.parse(text).valid === true);
            } catch (error) {
                done(false);
            }
        });
    });
    request.on("timeout", () => request.destroy());
    request.on("error", () => done(false));
    request.end(body);
}

function refuse(socket, id, reason) {
    socket.emit("register_refused", { error: reason });
    process.stdout.write(`REFUSED ${id}\n`);
    socket.disconnect(true);
}

io.on("connection", (socket) => {
    socket.on("register_user", (registration) => {
        const valid = registration && typeof registration === "object" &&
            typeof registration.playerId === "string" &&
            typeof registration.accessToken === "string";
        if (!valid) {
            refuse(socket, "-", "expected {\"playerId\": text, \"accessToken\": text}");
            return;
        }
        const id = registration.playerId;
        sessionIsValid(id, registration.accessToken, (ok) => {
            if (!ok) {
                refuse(socket, id, "not a session of this player");
                return;
            }
            if (!socket.connected) {
                return;
            }
            registered.add(socket);
            socket.emit("register_callback", { Msg: "REGISTERED", playerId: id });
            process.stdout.write(`REGISTERED ${id}\n`);
        });
    });
    socket.on("ping", () => socket.emit("pong", { type: 100 }));
    socket.on("disconnect", () => registered.delete(socket));
});

httpServer.listen(port, "127.0.0.1", () => {
    process.stdout.write(`LISTENING ${httpServer.address().port}\n`);
});

if (process.argv.includes("--watch-stdin")) {
    process.stdin.on("end", () => process.exit(0));
    process.stdin.resume();
}

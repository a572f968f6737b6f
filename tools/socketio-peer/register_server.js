// Stand-in socket server of the game for the demo and the end-to-end tests.
//
//   node register_server.js [--port N] [--dev-server URL] [--watch-stdin]
//
// Listens on 127.0.0.1 (port 8586 by default, 0 picks a free one) and prints "LISTENING <port>"
// once ready, "REGISTERED <player id>" for each registration, "REFUSED <player id>" for each
// refused one, "PUSHED <type> <count>" for each pushed message, "MATCHED <fight id> <host>
// <guest>" for each pairing of the online fight, "RELAYED <event> <count>" for each chat line
// relayed and "DROPPED <reason> <player id>" for each fight message or chat line it does not
// relay. With --watch-stdin it stops when its standard input closes.
//
// A registration proves who registers: the player id comes with the session's access token, and
// the dev server (--dev-server, http://127.0.0.1:8585 by default) is asked whether they are
// those of a login. A mismatch, a malformed registration or an unreachable dev server refuses it.
// The dev server's answer also names the player and its clan, which the server writes into the
// player's chat lines (chat_lines.js).
//
// Socket events a client may emit:
//   "register_user" {"playerId": id, "accessToken": token}
//        -> "register_callback" {"Msg": "REGISTERED", "playerId": id}
//        or "register_refused" {"error": reason}, and the server ends the session
//   "ping" <anything>            -> "pong" {"type": 100}
//   "send_to_fight" {"FightId": id, ...}
//        -> "fight_activity" with the same message to the other player of that fight. Relayed
//           only from a registered player of a fight the dev server paired, to its partner;
//           a "BeginSender" must be the sender itself and a "userId" one of the two players.
//   "global_chat_send_msg" {"type": 1, "mt": 0, "msg": {...}}
//        -> "global_message" with that line to every registered client (the sender too), with
//           the sender's "userId" and "userName"; an invitation ("clanId" above 0) carries the
//           sender's own clan, or none.
//   "send_message_to_clan" {"type": 1, "mt": 1, "msg": {...}}
//        -> "clan_message" with that line to the registered members of the sender's clan (the
//           sender too), with the sender's name in "un" and its clan in "clanId".
//   A line from an unregistered session, or from a player without a clan, goes to nobody.
// Plain HTTP on the same port:
//   POST /global_message <JSON object with a numeric "type">
//        -> "global_message" with that object to every registered client; answers {"sent": n}
//   POST /clan_message {"playerId": id, "message": <JSON object with a numeric "type">}
//        -> "clan_message" with that message to the sockets of that registered player (a
//        clan war fight's end is type 11); answers {"sent": n}.
//   POST /fight_match {"fightId": id, "host": player id, "players": [player id, player id]}
//        (the dev server, when it pairs two players) -> "fight_activity" {"Type": 1,
//        "FightId": id, "Host": host} to both; from then on the two may relay that fight's
//        messages to each other, and no longer those of an earlier pairing of either. Answers
//        {"sent": n}.
"use strict";

const http = require("http");
const { Server } = require("socket.io");
const chat = require("./chat_lines");

function option(name, fallback) {
    const at = process.argv.indexOf(name);
    return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const port = Number(option("--port", "8586"));
const devServer = new URL("/__control/session", option("--dev-server", "http://127.0.0.1:8585"));
const maxBody = 64 * 1024;
// Registered sockets by player id (a player may hold more than one session).
const registered = new Map();
// The pairings of the online fight the dev server announced: fight id -> [host, guest]; the
// oldest go first.
const fights = new Map();
const maxFights = 1000;

function answer(res, status, value) {
    res.writeHead(status, { "Content-Type": "application/json" });
    res.end(JSON.stringify(value));
}

function registeredSockets() {
    let all = [];
    for (const sockets of registered.values()) {
        all = all.concat([...sockets]);
    }
    return all;
}

function emitToPlayer(player, event, message) {
    const sockets = registered.get(player) || new Set();
    for (const socket of sockets) {
        socket.emit(event, message);
    }
    return sockets.size;
}

// Reads a JSON object body and hands it to `use`; answers 400 or 413 itself otherwise.
function readObject(req, res, use) {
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
        if (!message || typeof message !== "object" || Array.isArray(message)) {
            answer(res, 400, { error: "expected a JSON object" });
            return;
        }
        use(message);
    });
}

function pushGlobalMessage(req, res) {
    readObject(req, res, (message) => {
        if (typeof message.type !== "number") {
            answer(res, 400, { error: "expected a JSON object with a numeric \"type\"" });
            return;
        }
        const sockets = registeredSockets();
        for (const socket of sockets) {
            socket.emit("global_message", message);
        }
        process.stdout.write(`PUSHED ${message.type} ${sockets.length}\n`);
        answer(res, 200, { sent: sockets.length });
    });
}

function pushClanMessage(req, res) {
    readObject(req, res, (push) => {
        const message = push.message;
        const valid = isPlayerId(push.playerId) && message && typeof message === "object" &&
            !Array.isArray(message) && typeof message.type === "number";
        if (!valid) {
            answer(res, 400, {
                error: "expected {\"playerId\": id, \"message\": {\"type\": number, ...}}",
            });
            return;
        }
        const sent = emitToPlayer(push.playerId, "clan_message", message);
        process.stdout.write(`PUSHED ${message.type} ${sent}\n`);
        answer(res, 200, { sent });
    });
}

// Player ids travel as text; the match message carries the host's as a number, so only ids
// that a double holds exactly are taken.
function isPlayerId(text) {
    return typeof text === "string" && /^-?[0-9]{1,16}$/.test(text) &&
        Number.isSafeInteger(Number(text));
}

function announceMatch(req, res) {
    readObject(req, res, (match) => {
        const players = match.players;
        const valid = Number.isSafeInteger(match.fightId) && Array.isArray(players) &&
            players.length === 2 && players.every(isPlayerId) &&
            players[0] !== players[1] && players.includes(match.host);
        if (!valid) {
            answer(res, 400, {
                error: "expected {\"fightId\": integer, \"host\": id, \"players\": [id, id]}",
            });
            return;
        }
        // A player is in one fight at a time: its earlier pairings end.
        for (const [fight, pair] of fights) {
            if (pair.some((player) => players.includes(player))) {
                fights.delete(fight);
            }
        }
        fights.set(match.fightId, players.slice());
        if (fights.size > maxFights) {
            fights.delete(fights.keys().next().value);
        }
        const message = { Type: 1, FightId: match.fightId, Host: Number(match.host) };
        const sent = players.reduce((n, player) => n + emitToPlayer(player, "fight_activity", message), 0);
        process.stdout.write(`MATCHED ${match.fightId} ${players[0]} ${players[1]}\n`);
        answer(res, 200, { sent });
    });
}

const httpServer = http.createServer((req, res) => {
    if (req.method === "POST" && req.url === "/global_message") {
        pushGlobalMessage(req, res);
    } else if (req.method === "POST" && req.url === "/clan_message") {
        pushClanMessage(req, res);
    } else if (req.method === "POST" && req.url === "/fight_match") {
        announceMatch(req, res);
    } else {
        answer(res, 404, { error: "unknown path" });
    }
});
const io = new Server(httpServer, { transports: ["websocket"] });

// Asks the dev server whether the token is that of a login of the player; calls back with the
// player as a sender of chat lines, or null when it is not or on any failure.
function sessionPlayer(playerId, accessToken, done) {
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
            let answer = null;
            try {
                answer = JSON.parse(text);
            } catch (error) {
                answer = null;
            }
            const valid = res.statusCode === 200 && answer !== null && answer.valid === true;
            done(valid ? chat.senderOf(playerId, answer) : null);
        });
    });
    request.on("timeout", () => request.destroy());
    request.on("error", () => done(null));
    request.end(body);
}

function dropMessage(reason, player) {
    process.stdout.write(`DROPPED ${reason} ${player || "-"}\n`);
}

// A fight message goes only from a registered player of a paired fight to its partner.
function relayFightMessage(socket, message) {
    const sender = socket.data.playerId;
    if (!sender) {
        dropMessage("unregistered", sender);
        return;
    }
    if (typeof message === "string") {
        try {
            message = JSON.parse(message);
        } catch (error) {
            message = null;
        }
    }
    if (!message || typeof message !== "object" || !Number.isSafeInteger(message.FightId)) {
        dropMessage("malformed", sender);
        return;
    }
    const players = fights.get(message.FightId);
    if (!players || !players.includes(sender)) {
        dropMessage("not-a-player", sender);
        return;
    }
    const payload = message.PayLoad;
    if (payload && typeof payload === "object") {
        const forged = ("BeginSender" in payload && String(payload.BeginSender) !== sender) ||
            ("userId" in payload && !players.includes(String(payload.userId)));
        if (forged) {
            dropMessage("forged-sender", sender);
            return;
        }
    }
    const partner = players[0] === sender ? players[1] : players[0];
    emitToPlayer(partner, "fight_activity", message);
}

// A chat line goes, stamped with its registered sender, to the sockets the line is for.
function relayChatLine(socket, event, message) {
    const sender = socket.data.sender;
    if (!sender) {
        dropMessage("unregistered");
        return;
    }
    const global = event === "global_message";
    const line = global ? chat.globalLine(message, sender) : chat.clanLine(message, sender);
    if (!line) {
        dropMessage(global || sender.clanId > 0 ? "malformed" : "no-clan", sender.playerId);
        return;
    }
    const recipients = registeredSockets().filter(
        (other) => global || other.data.sender.clanId === sender.clanId);
    for (const recipient of recipients) {
        recipient.emit(event, line);
    }
    process.stdout.write(`RELAYED ${event} ${recipients.length}\n`);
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
        sessionPlayer(id, registration.accessToken, (player) => {
            if (!player) {
                refuse(socket, id, "not a session of this player");
                return;
            }
            if (!socket.connected) {
                return;
            }
            forget(socket);
            socket.data.playerId = id;
            socket.data.sender = player;
            if (!registered.has(id)) {
                registered.set(id, new Set());
            }
            registered.get(id).add(socket);
            socket.emit("register_callback", { Msg: "REGISTERED", playerId: id });
            process.stdout.write(`REGISTERED ${id}\n`);
        });
    });
    socket.on("ping", () => socket.emit("pong", { type: 100 }));
    socket.on("send_to_fight", (message) => relayFightMessage(socket, message));
    socket.on("global_chat_send_msg", (message) => relayChatLine(socket, "global_message", message));
    socket.on("send_message_to_clan", (message) => relayChatLine(socket, "clan_message", message));
    socket.on("disconnect", () => forget(socket));
});

// The socket is no longer registered as anyone.
function forget(socket) {
    const id = socket.data.playerId;
    const sockets = id && registered.get(id);
    if (sockets) {
        sockets.delete(socket);
        if (sockets.size === 0) {
            registered.delete(id);
        }
    }
    delete socket.data.playerId;
    delete socket.data.sender;
}

httpServer.listen(port, "127.0.0.1", () => {
    process.stdout.write(`LISTENING ${httpServer.address().port}\n`);
});

if (process.argv.includes("--watch-stdin")) {
    process.stdin.on("end", () => process.exit(0));
    process.stdin.resume();
}

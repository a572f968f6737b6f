// Node's own socket.io client relaying online fight events through the game's socket stand-in
// (register_server.js), for comparison with the engine's client in the same benchmark run. One
// long-lived process: two sessions register as the two players of a fight the dev server
// paired, then it runs the rounds it is asked for on its standard input, one per line:
//
//   node bench-relay-client.js <url> <fight id> <sender id> <sender token> <receiver id>
//                              <receiver token>
//        prints "READY" once both sessions are registered, then for each line
//   relay <tag> <count> <window>  ->  "DONE <tag> <milliseconds> <median ms> <p99 ms>" after the
//                                     sender's <count> "send_to_fight" events reached the
//                                     receiver as "fight_activity", at most <window> in flight;
//                                     the latencies are per event, from emit to arrival
//
// An event that arrives out of order or altered prints "WRONG <tag> <what>". Stops when its
// standard input closes.
"use strict";

const readline = require("readline");
const { io } = require("socket.io-client");

const [url, fightText, senderId, senderToken, receiverId, receiverToken] = process.argv.slice(2);
const fightId = Number(fightText);

function connect(playerId, accessToken) {
    return new Promise((resolve, reject) => {
        const socket = io(url, { transports: ["websocket"], reconnection: false, forceNew: true });
        socket.on("connect", () => socket.emit("register_user", { playerId, accessToken }));
        socket.on("register_callback", () => resolve(socket));
        socket.on("register_refused", (why) => reject(new Error(JSON.stringify(why))));
        socket.on("connect_error", reject);
    });
}

// The event the fight relays most: an action with its grades.
function fightEvent(n) {
    return {
        FightId: fightId,
        Type: 2,
        PayLoad: {
            payloadType: 2, attackerId: 1, paramFloat: 0.75, paramFloat2: 1.0, paramInt: 1,
            paramInt2: 2, userId: Number(senderId), eventId: n + 1, echoC: false, echoH: false,
        },
    };
}

function quantile(sorted, q) {
    const at = q * (sorted.length - 1);
    const low = Math.floor(at);
    const high = Math.min(low + 1, sorted.length - 1);
    return sorted[low] + (sorted[high] - sorted[low]) * (at - low);
}

function relay(sender, receiver, tag, count, window) {
    const sentAt = new Array(count);
    const latencies = new Array(count);
    let sent = 0;
    let received = 0;
    const started = process.hrtime.bigint();
    const send = () => {
        while (sent < count && sent - received < window) {
            sentAt[sent] = process.hrtime.bigint();
            sender.emit("send_to_fight", fightEvent(sent));
            sent += 1;
        }
    };
    receiver.off("fight_activity");
    receiver.on("fight_activity", (message) => {
        const arrived = process.hrtime.bigint();
        const id = message && message.PayLoad && message.PayLoad.eventId;
        if (id !== received + 1 || message.FightId !== fightId) {
            process.stdout.write(`WRONG ${tag} event ${JSON.stringify(message)}\n`);
            return;
        }
        latencies[received] = Number(arrived - sentAt[received]) / 1e6;
        received += 1;
        if (received === count) {
            const ms = Number(process.hrtime.bigint() - started) / 1e6;
            latencies.sort((a, b) => a - b);
            process.stdout.write(
                `DONE ${tag} ${ms} ${quantile(latencies, 0.5)} ${quantile(latencies, 0.99)}\n`);
        } else {
            send();
        }
    });
    send();
}

Promise.all([connect(senderId, senderToken), connect(receiverId, receiverToken)]).then(
    ([sender, receiver]) => {
        process.stdout.write("READY\n");
        const lines = readline.createInterface({ input: process.stdin });
        lines.on("line", (line) => {
            const [command, tag, countText, windowText] = line.trim().split(/\s+/);
            if (command === "relay") {
                relay(sender, receiver, tag, Number(countText), Number(windowText));
            }
        });
        lines.on("close", () => process.exit(0));
    },
    (error) => {
        process.stderr.write(`cannot register: ${error.message}\n`);
        process.exit(1);
    });

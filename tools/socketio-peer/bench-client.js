// Node's own socket.io client on the loopback server, for comparison with the engine's client
// in the same benchmark run. One long-lived process: it connects once, then runs the rounds it
// is asked for on its standard input, one per line, each timed on its own clock:
//
//   node bench-client.js <url>       prints "READY" once connected, then for each line
//   roundtrips <tag> <count>   ->    "DONE <tag> <milliseconds>" after <count> echo round trips
//   flood <tag> <count>        ->    "DONE <tag> <milliseconds>" after the server's <count>
//                                    "item" events arrived, in order
//
// A reply that differs from what was sent prints "WRONG <tag> <what>". Stops when its standard
// input closes.
"use strict";

const readline = require("readline");
const { io } = require("socket.io-client");

const [url] = process.argv.slice(2);
const socket = io(url, { transports: ["websocket"], reconnection: false });

function roundTrips(tag, count) {
    let done = 0;
    const started = process.hrtime.bigint();
    socket.off("echo");
    socket.on("echo", (reply) => {
        if (!reply || reply.n !== done) {
            process.stdout.write(`WRONG ${tag} echo ${JSON.stringify(reply)}\n`);
            return;
        }
        done += 1;
        if (done === count) {
            finish(tag, started);
        } else {
            socket.emit("echo", { n: done });
        }
    });
    socket.emit("echo", { n: 0 });
}

function flood(tag, count) {
    let done = 0;
    const started = process.hrtime.bigint();
    socket.off("item");
    socket.on("item", (item) => {
        if (!item || item.n !== done) {
            process.stdout.write(`WRONG ${tag} item ${JSON.stringify(item)}\n`);
            return;
        }
        done += 1;
        if (done === count) {
            finish(tag, started);
        }
    });
    socket.emit("flood", { count });
}

function finish(tag, started) {
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    process.stdout.write(`DONE ${tag} ${ms}\n`);
}

socket.on("connect", () => {
    process.stdout.write("READY\n");
    const lines = readline.createInterface({ input: process.stdin });
    lines.on("line", (line) => {
        const [command, tag, countText] = line.trim().split(/\s+/);
        const count = Number(countText);
        if (command === "roundtrips") {
            roundTrips(tag, count);
        } else if (command === "flood") {
            flood(tag, count);
        }
    });
    lines.on("close", () => process.exit(0));
});
socket.on("connect_error", (error) => {
    process.stderr.write(`connect_error ${error.message}\n`);
    process.exit(1);
});

// Round trips of small events through the loopback server with Node's own socket.io client, for
// comparison with the engine's client in the same benchmark run.
//
//   node bench-client.js <url> <count>   prints "ROUNDTRIPS <count> <milliseconds>"
"use strict";

const { io } = require("socket.io-client");

const [url, countText] = process.argv.slice(2);
const count = Number(countText);
const socket = io(url, { transports: ["websocket"], reconnection: false });

socket.on("connect", () => {
    let done = 0;
    const started = process.hrtime.bigint();
    socket.on("echo", () => {
        done += 1;
        if (done === count) {
            const ms = Number(process.hrtime.bigint() - started) / 1e6;
            process.stdout.write(`ROUNDTRIPS ${count} ${ms}\n`);
            socket.close();
            process.exit(0);
        } else {
            socket.emit("echo", { n: done });
        }
    });
    socket.emit("echo", { n: 0 });
});
socket.on("connect_error", (error) => {
    process.stderr.write(`connect_error ${error.message}\n`);
    process.exit(1);
});

// Chat lines as the server relays them: the server says who sent a line. The sender's id, name
// and clan come from its registration, never from what the line claims; every other field
// passes through as it was sent.
//
// A sender is {playerId: text, name: text, clanId: number (0: no clan), clanName: text}.
"use strict";

// The sender a player is, from the dev server's answer to its valid session ({"name",
// "clanId", "clanName"}); what is missing or mistyped there is no name, or no clan.
function senderOf(playerId, answer) {
    const clanId = Number.isSafeInteger(answer.clanId) && answer.clanId > 0 ? answer.clanId : 0;
    return {
        playerId,
        name: typeof answer.name === "string" ? answer.name : "",
        clanId,
        clanName: clanId > 0 && typeof answer.clanName === "string" ? answer.clanName : "",
    };
}

// The line as an object whose "msg" is an object; a line sent as JSON text is parsed once.
// Null when it is neither.
function lineObject(message) {
    if (typeof message === "string") {
        try {
            message = JSON.parse(message);
        } catch (error) {
            return null;
        }
    }
    const isObject = (value) => value !== null && typeof value === "object" && !Array.isArray(value);
    return isObject(message) && isObject(message.msg) ? message : null;
}

// A global line ("global_chat_send_msg") with the sender's "userId" and "userName". A line
// with a "clanId" above 0 invites to a clan: it gets the sender's own clan id and name, or
// becomes a plain line when the sender has no named clan. Null when it is not a line.
function globalLine(message, sender) {
    const line = lineObject(message);
    if (!line) {
        return null;
    }
    const msg = { ...line.msg, userId: sender.playerId, userName: sender.name };
    if (typeof msg.clanId === "number" && msg.clanId > 0) {
        const named = sender.clanId > 0 && sender.clanName !== "";
        msg.clanId = named ? sender.clanId : -1;
        msg.clanName = named ? sender.clanName : "";
    }
    return { ...line, msg };
}

// A clan line ("send_message_to_clan") with the sender's name in "un" and its clan in
// "clanId". Null when it is not a line or the sender has no clan to send it to.
function clanLine(message, sender) {
    const line = lineObject(message);
    if (!line || !(sender.clanId > 0)) {
        return null;
    }
    return { ...line, msg: { ...line.msg, un: sender.name, clanId: sender.clanId } };
}

module.exports = { senderOf, globalLine, clanLine };

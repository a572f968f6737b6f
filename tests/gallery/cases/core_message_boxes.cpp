/*
 * Registers the gallery cases that put a MessageBoxPopup on screen, going through several argument
 * forms of its create function. Each case is a function that receives the session, builds one box
 * from localized strings and returns what pushPopup gives back. Most cases need nothing but the
 * strings; the downloaded picture also needs a scripted HTTP reply in place before its box exists.
 */
#include "engine/net/scripted_http_transport.h"
#include "engine/storage/file_utils.h"
#include "gallery/gallery.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/ui/message_box_popup.h"

namespace {

using Galdora::ButtonType;
using Galdora::LabelStyle;
using Galdora::MessageBoxPopup;
using gallery::GallerySession;
using Reply = engine::ScriptedHttpTransport::Reply;

// Used both for the scripted GET and as the box's picture argument, so the request and its reply
// cannot drift apart.
const char* const kPictureUrl = "https://news.test/picture.png";
// Relative to the game folder of the fixtures and joined after a slash, so it has no leading one.
const char* const kPictureFile = "ui/news_picture.png";

// Initialising this constant is what runs registerCases; nothing else in the file calls it.
const bool coreMessageBoxesRegistered = gallery::registerCases({
    {"core/message_box_one_button",
     [](GallerySession& s) {
         // This form takes the button's caption as ready text, while the cases below choose their
         // buttons by ButtonType.
         return s.pushPopup(MessageBoxPopup::create(
             Galdora::GameHelpers::getLocalString("MAINTENANCE_TITLE"),
             Galdora::GameHelpers::getLocalString("ARE_YOU_SURE"), {},
             Galdora::GameHelpers::getLocalString("OK"), {}, LabelStyle::FirstOutlineShadow));
     }},
    {"core/message_box_yes_no",
     [](GallerySession& s) {
         return s.pushPopup(MessageBoxPopup::create(
             Galdora::GameHelpers::getLocalString("CHANGE_LANGUAGE"),
             Galdora::GameHelpers::getLocalString("ARE_YOU_SURE"), {}, {}, ButtonType::Positive,
             ButtonType::Negative, {}, LabelStyle::FirstOutlineShadow));
     }},
    {"core/message_box_close_only",
     [](GallerySession& s) {
         // With None in both button places, neither a positive nor a negative button is asked for.
         return s.pushPopup(MessageBoxPopup::create(
             Galdora::GameHelpers::getLocalString("MAINTENANCE_TITLE"),
             Galdora::GameHelpers::getLocalString("NETWORK_ERROR_MAINTENACE_MODE"), {}, {},
             ButtonType::None, ButtonType::None, {}, LabelStyle::FirstOutlineShadow));
     }},
    {"core/message_box_own_keys",
     [](GallerySession& s) {
         // The two button strings are handed over as bare keys, unlike the title and the text,
         // which are looked up here first.
         return s.pushPopup(MessageBoxPopup::create(
             Galdora::GameHelpers::getLocalString("FORCE_UPDATE_TITLE"),
             Galdora::GameHelpers::getLocalString("FORCE_UPDATE_TEXT"), {}, {},
             ButtonType::Positive, ButtonType::Negative, "FORCE_UPDATE_BUTTON", "RETRY", {},
             LabelStyle::FirstOutlineShadow));
     }},
    {"core/news_box_reporter",
     [](GallerySession& s) {
         return s.pushPopup(MessageBoxPopup::create(
             Galdora::GameHelpers::getLocalString("INBOX"),
             Galdora::GameHelpers::getLocalString("RATING_GAME_TEXT"), "reporter3",
             "https://news.test/1", {}, {}, ButtonType::Positive, ButtonType::None, {},
             LabelStyle::FirstOutlineShadow));
     }},
    {"core/news_box_downloaded_picture",
     [](GallerySession& s) {
         // The std::string carries the picture's raw bytes with their length, so zero bytes inside
         // the PNG survive.
         const std::string picture = engine::FileUtils::getInstance()->getStringFromFile(
             std::string(GALDORA_FIXTURES_DIR) + "/game/" + kPictureFile);
         // Scripted before create, so the answer is ready however early the box asks for the
         // picture.
         s.http().reply(engine::HttpRequest::Type::GET, kPictureUrl, Reply::of(200, picture));
         // The url stands in the argument where the reporter case passes a plain picture name.
         return s.pushPopup(MessageBoxPopup::create(
             Galdora::GameHelpers::getLocalString("INBOX"),
             Galdora::GameHelpers::getLocalString("RATING_GAME_TEXT"), kPictureUrl, "", {}, {},
             ButtonType::Positive, ButtonType::Negative, {}, LabelStyle::FirstOutlineShadow));
     }},
});

}  // namespace

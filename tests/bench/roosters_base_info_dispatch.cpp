// The base-info dispatch of a 2,000-item catalogue (parse, build every item, hand the parts to
// their systems, hand the items cache to its writer) against rapidjson's and simdjson's bare parse
// of the same text; and the store's answers for that catalogue's products, one event each, against
// rapidjson's bare parse of the answers.
#include <rapidjson/document.h>
#ifdef GALDORA_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/parser_helper.h"
#include "game/core/data/sku_information_event.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/training_system.h"
#include "support/bench_harness.h"
#include "support/temp_dir.h"

namespace {

// There are four lists, so a catalogue holds 4 * 500 = 2,000 items. The same number is the modulus
// that wraps the "pack_" names, in the packages as well as in the store's answers.
constexpr int kItemsPerList = 500;

// Returns the text of an object that is still open: there is no closing brace, so the caller must
// append its own fields and close it. `type` and `extra` are pasted in as raw JSON, `type` as the
// value of "t" and `extra` as the further elements of "i" after its first triple.
std::string item(int id, const char* type, const std::string& extra) {
    return R"({"id": )" + std::to_string(id) + R"(, "t": )" + type + R"(, "n": "Item )" +
           std::to_string(id) + R"(", "des": "A catalogue item", "ic": ["item_)" +
           std::to_string(id) +
           R"(.png"], "p": [0, 120, 2500, 0, 0, 0], "o": [0, 10, 0, 0, 0, 0],
           "od": [1000000, 2000000], "li": [12, 1000, 3], "a": [true, false], "or": )" +
           std::to_string(id % 17) + R"(, "rr": 2, "v": [)" + std::to_string(id + 1) + ", " +
           std::to_string(id + 2) + R"(], "i": [[20, 15, 60], )" + extra + R"(], "upi": [)" +
           std::to_string(id) +
           R"(, 1, 10, 400], "s": [["a.mp3", "b.mp3"], ["c.mp3"], ["d.mp3"], ["e.mp3"]])";
}

// A reply with 500 armour, weapon, consumable and package items each.
std::string catalogueText() {
    std::string armors, weapons, consumables, packages;
    for (int i = 0; i < kItemsPerList; ++i) {
        // The comma goes in front of each item but the first, which keeps the arrays free of a
        // trailing comma that JSON does not allow.
        const char* separator = i == 0 ? "" : ",";
        // Ids step by 3 from a base of their own: armours run from 10000 to 11497 and weapons
        // start at 20000, so no id occurs in two lists.
        armors.append(separator)
            .append(item(10000 + i * 3, "[2, 20]", "[4, 9]"))
            .append(R"(, "ap": {"head": "helmet", "comb": "NULL"}})");
        weapons.append(separator)
            .append(item(20000 + i * 3, "[1, 0]", "[5, 9, 40]"))
            .append(R"(, "an": [["Attack1", "Attack2"], ["Dodge1"], ["Hit1"]], "sa": "Stance"})");
        consumables.append(separator)
            .append(item(30000 + i * 3, "[3, 31]", "[10, 20, 50]"))
            .append(R"(, "mai": 3})");
        // Package i names two products, its own and the next one's, wrapping at the end: package
        // 498 lists pack_498 and pack_499, package 499 lists pack_499 and pack_0. Each product is
        // therefore named by two packages, which storeDetailsRound() relies on.
        packages.append(separator)
            .append(item(40000 + i * 3, "[7, 41]", "[0]"))
            .append(R"(, "sku": ["pack_)")
            .append(std::to_string(i))
            .append(R"(", "pack_)")
            .append(std::to_string((i + 1) % kItemsPerList))
            .append(R"("], "cur": [0, 50, 100, 0, 0, 0], "che": 2})");
    }
    return R"({"msg": "OK", "data": {"version": "bench", "armors": [)" + armors +
           R"(], "weapons": [)" + weapons + R"(], "consumable": [)" + consumables +
           R"(], "packages": [)" + packages + "]}}";
}

const std::string& text() {
    // Built on the first call and kept for the whole run. main() asks for the size before the
    // first round, so building the text falls into no measurement.
    static const std::string catalogue = catalogueText();
    return catalogue;
}

double rapidjsonRound() {
    return bench::timeMs([] {
        rapidjson::Document document;
        document.Parse(text().data(), text().size());
        // Packages come last in the text, so finding all 500 of them shows that the parse got to
        // the end.
        bench::check(!document.HasParseError() &&
                         document["data"]["packages"].Size() == size_t(kItemsPerList),
                     "rapidjson's parse");
    });
}

#ifdef GALDORA_HAVE_SIMDJSON
// The caller makes the padded copy once, because simdjson reads past the end of the text and needs
// spare bytes there. Passing in both the copy and the parser keeps the copying out of the time and
// lets the parser reuse its buffers between rounds.
double simdjsonRound(simdjson::dom::parser& parser, const simdjson::padded_string& padded) {
    return bench::timeMs([&] {
        simdjson::dom::element document;
        const bool parsed = parser.parse(padded).get(document) == simdjson::SUCCESS;
        bench::check(
            parsed && document["data"]["packages"].get_array().size() == size_t(kItemsPerList),
            "simdjson's parse");
    });
}
#endif

double dispatchRound() {
    auto* shop = Galdora::ShopSystem::getInstance();
    // The purge comes before the timer starts, so clearing the last round's catalogue is not
    // counted.
    shop->purge();
    const double ms = bench::timeMs([shop] {
        rapidjson::Document reply;
        // The reply is parsed inside the timed part, and the raw text is handed over next to the
        // parsed document. The && keeps initFromServer() from running on a reply that did not
        // parse.
        bench::check(Galdora::ParserHelper::parseDocument(text(), reply) &&
                         shop->initFromServer(reply, text()),
                     "the dispatch");
    });
    bench::check(shop->getAllItems().size() == 4u * kItemsPerList, "every item built");
    // The cache goes to disk on its worker; rounds do not overlap with the last one's write.
    Galdora::ShopSystem::waitForCacheWrites();
    // The expected value is the "version" that catalogueText() writes. It is read only after the
    // wait above, when the worker has finished.
    bench::check(engine::KeyValueStore::getInstance()->getStringForKey(
                     Galdora::ShopSystem::kVersionKey) == "bench",
                 "the cache written and its version stored");
    return ms;
}

// Twice the number of products, so each product is answered two times and the later answer must
// win: pack_0 is first priced "0 €" and then, by answer 500, "500 €".
constexpr int kStoreAnswers = 1000;

std::string storeAnswer(int n) {
    return R"({"productId": "pack_)" + std::to_string(n % kItemsPerList) + R"(", "price": ")" +
           std::to_string(n) +
           R"( €", "price_amount_micros": 1990000, "price_currency_code": "EUR"})";
}

const std::vector<std::string>& storeAnswers() {
    // The texts are built once, on the first call. storeDetailsRound() and
    // storeAnswersParseRound() make that call inside their timed part, so the very first round
    // also pays for the building.
    static const std::vector<std::string> answers = [] {
        std::vector<std::string> all;
        for (int n = 0; n < kStoreAnswers; ++n) {
            all.push_back(storeAnswer(n));
        }
        return all;
    }();
    return answers;
}

// Every answer as the store sends it: one "sku_information_event" each, on the catalogue the
// dispatch left.
double storeDetailsRound() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const double ms = bench::timeMs([dispatcher] {
        for (const std::string& answer : storeAnswers()) {
            // The event is constructed within the timed loop, so the cost of making it from the
            // text counts along with its dispatch.
            Galdora::SkuInformationEvent event(answer);
            dispatcher->dispatchEvent(&event);
        }
    });
    auto* shop = Galdora::ShopSystem::getInstance();
    const int last = kStoreAnswers - 1;
    const auto* item = shop->getItemBySku("pack_" + std::to_string(last % kItemsPerList));
    // With 1,000 answers the last one is number 999, for pack_499, so that item must show "999 €".
    // The package that starts with pack_498 has pack_499 as its second product, and its original
    // price must therefore be the same "999 €".
    const auto* listing = shop->getItemBySku("pack_" + std::to_string((last - 1) % kItemsPerList));
    bench::check(item && item->getRealPriceText() == std::to_string(last) + " €" && listing &&
                     listing->getOriginalRealPriceText() == item->getRealPriceText(),
                 "the store's prices applied");
    return ms;
}

// The baseline for storeDetailsRound(): the same texts, each parsed into a fresh document and
// checked for its product id, with nothing applied to the shop.
double storeAnswersParseRound() {
    return bench::timeMs([] {
        for (const std::string& answer : storeAnswers()) {
            rapidjson::Document document;
            document.Parse(answer.data(), answer.size());
            bench::check(!document.HasParseError() && document.HasMember("productId"),
                         "rapidjson's parse of a store answer");
        }
    });
}

}  // namespace

int main() {
    return bench::run([] {
        // Declared first, so the directory outlives all the code below that writes into it,
        // including the teardown at the end of this function. The writable path must point to it
        // before the first dispatch round, which writes the items cache.
        testing_support::TempDir writable;
        engine::FileUtils::getInstance()->setWritablePath(writable.str());
        const std::string measure = "base-info dispatch, " + std::to_string(4 * kItemsPerList) +
                                    " items (" + std::to_string(text().size() / 1000) + " KB)";
        const auto rapid = bench::paired(3, 31, dispatchRound, rapidjsonRound);
        bench::row(measure, rapid.project, "rapidjson parse", rapid.floor, 1.5);
#ifdef GALDORA_HAVE_SIMDJSON
        simdjson::dom::parser parser;
        const simdjson::padded_string padded(text());
        const auto simd =
            bench::paired(3, 31, dispatchRound, [&] { return simdjsonRound(parser, padded); });
        bench::row(measure, simd.project, "simdjson parse", simd.floor, 0);
#endif
        // This must follow the dispatch measurements: the events only find products to price
        // because the last dispatchRound() left its catalogue in the shop.
        const auto store = bench::paired(3, 31, storeDetailsRound, storeAnswersParseRound);
        bench::row("1,000 store-details events on that catalogue", store.project,
                   "rapidjson parse of the events' texts", store.floor, 3.0);
        Galdora::ShopSystem::destroyInstance();
        Galdora::TrainingSystem::destroyInstance();
        engine::KeyValueStore::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::Director::destroyInstance();
    });
}

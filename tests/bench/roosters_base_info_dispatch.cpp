// The base-info dispatch of a 2,000-item catalogue (parse, build every item, hand the parts to
// their systems, write the items cache) against rapidjson's bare parse of the same text.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "engine/runtime/director.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/parser_helper.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/training_system.h"
#include "support/temp_dir.h"

namespace {

constexpr int kItemsPerList = 500;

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
        const char* separator = i == 0 ? "" : ",";
        armors.append(separator)
            .append(item(10000 + i * 3, "[2, 20]", "[4, 9]"))
            .append(R"(, "ap": {"head": "helmet", "comb": "NULL"}})");
        weapons.append(separator)
            .append(item(20000 + i * 3, "[1, 0]", "[5, 9, 40]"))
            .append(R"(, "an": [["Attack1", "Attack2"], ["Dodge1"], ["Hit1"]], "sa": "Stance"})");
        consumables.append(separator)
            .append(item(30000 + i * 3, "[3, 31]", "[10, 20, 50]"))
            .append(R"(, "mai": 3})");
        packages.append(separator)
            .append(item(40000 + i * 3, "[7, 41]", "[0]"))
            .append(R"(, "sku": ["pack_)")
            .append(std::to_string(i))
            .append(R"("], "cur": [0, 50, 100, 0, 0, 0], "che": 2})");
    }
    return R"({"msg": "OK", "data": {"version": "bench", "armors": [)" + armors +
           R"(], "weapons": [)" + weapons + R"(], "consumable": [)" + consumables +
           R"(], "packages": [)" + packages + "]}}";
}

const std::string& text() {
    static const std::string catalogue = catalogueText();
    return catalogue;
}

void BM_RapidjsonParse(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text().data(), text().size());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

void BM_BaseInfoDispatch(benchmark::State& state) {
    testing_support::TempDir writable;
    engine::FileUtils::getInstance()->setWritablePath(writable.str());
    auto* shop = Galdora::ShopSystem::getInstance();
    for (auto _ : state) {
        rapidjson::Document reply;
        Galdora::ParserHelper::parseDocument(text(), reply);
        shop->purge();
        if (!shop->initFromServer(reply)) {
            state.SkipWithError("the dispatch failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
    state.counters["items"] = static_cast<double>(shop->getAllItems().size());
    Galdora::ShopSystem::destroyInstance();
    Galdora::TrainingSystem::destroyInstance();
    engine::KeyValueStore::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::Director::destroyInstance();
}

BENCHMARK(BM_RapidjsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaseInfoDispatch)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Parses TMX text into plain layer, object and property records held by a map node. Both ways of
 * creating a map end in initWithXML, which reads the map's sizes first because layer defaults and
 * the flipping of object heights depend on them. readLayerData then turns a layer's data element
 * into one gid per cell, going through base64 decoding and inflation where the attributes ask for
 * it. One bad layer fails the whole load, and the lookups work on lists that stay unchanged after
 * loading.
 */
#include "engine/scene/tmx_tiled_map.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <pugixml.hpp>
#include <sstream>

#include "engine/storage/file_utils.h"

namespace engine {

namespace {

// Map files are small; refuse absurd sizes instead of allocating them.
constexpr long kMaxTiles = 4'000'000;

// A value may stand in the attribute or, when that is absent, as the element's text. A repeated
// name keeps its last value, and a node without properties gives an empty map.
TMXProperties readProperties(const pugi::xml_node& node) {
    TMXProperties out;
    for (auto p : node.child("properties").children("property")) {
        out[p.attribute("name").as_string()] = p.attribute("value").as_string(p.text().as_string());
    }
    return out;
}

bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    std::string clean;
    for (char c : text) {
        // Map files wrap and indent the encoded text, and those characters would upset the length
        // test below.
        if (!std::isspace(static_cast<unsigned char>(c))) {
            clean.push_back(c);
        }
    }
    if (clean.size() % 4 != 0) {
        return false;
    }
    out.resize(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                            static_cast<int>(clean.size()));
    if (n < 0) {
        return false;
    }
    // EVP_DecodeBlock counts padding as decoded zero bytes. "TQ==" comes back as 3 bytes; taking
    // off 2 leaves the single real one.
    size_t padding = 0;
    if (!clean.empty() && clean.back() == '=') {
        padding = clean.size() >= 2 && clean[clean.size() - 2] == '=' ? 2 : 1;
    }
    out.resize(static_cast<size_t>(n) - padding);
    return true;
}

// zlib or gzip stream (detected from its header), into exactly `expected` bytes.
bool inflateExactly(const std::vector<unsigned char>& in, size_t expected,
                    std::vector<unsigned char>& out) {
    out.assign(expected, 0);
    z_stream stream{};
    // 15 is the largest window, and adding 32 makes zlib recognise either header by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<unsigned char*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // The whole input and output are given at once, so one call must reach the end of the stream.
    // Data that would need more than the expected bytes does not reach it, and shorter data fails
    // the count below; the buffer never grows with the input.
    int result = inflate(&stream, Z_FINISH);
    const size_t produced = expected - stream.avail_out;
    inflateEnd(&stream);
    return result == Z_STREAM_END && produced == expected;
}

// Width and height must already be positive and within the tile limit, as the buffer sizes follow
// from them. A missing data element reads as an empty encoding with no tiles, so it fails the
// final count.
bool readLayerData(const pugi::xml_node& data, TMXLayerInfo& layer) {
    const size_t tiles = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
    const std::string encoding = data.attribute("encoding").as_string();
    const std::string compression = data.attribute("compression").as_string();
    layer.gids.clear();
    if (encoding.empty()) {
        for (auto tile : data.children("tile")) {
            layer.gids.push_back(tile.attribute("gid").as_uint());
        }
    } else if (encoding == "csv") {
        std::stringstream in(data.text().as_string());
        std::string item;
        while (std::getline(in, item, ',')) {
            try {
                // stoul skips leading white space, so line breaks between rows do no harm. It
                // throws on an empty or non-numeric item, which fails the layer.
                layer.gids.push_back(static_cast<uint32_t>(std::stoul(item)));
            } catch (const std::exception&) {
                return false;
            }
        }
    } else if (encoding == "base64") {
        std::vector<unsigned char> bytes;
        if (!decodeBase64(data.text().as_string(), bytes)) {
            return false;
        }
        if (!compression.empty()) {
            std::vector<unsigned char> inflated;
            if ((compression != "zlib" && compression != "gzip") ||
                !inflateExactly(bytes, tiles * 4, inflated)) {
                return false;
            }
            bytes.swap(inflated);
        }
        // Four bytes per cell; this also covers uncompressed data, whose length nothing has
        // checked so far. The loop below relies on it.
        if (bytes.size() != tiles * 4) {
            return false;
        }
        for (size_t i = 0; i < tiles; ++i) {
            // Gids are stored low byte first: 01 02 00 00 is 513. The casts come before the shifts
            // because a high byte of 0x80 or more, moved up by 24, would overflow a signed int.
            layer.gids.push_back(static_cast<uint32_t>(bytes[i * 4]) |
                                 static_cast<uint32_t>(bytes[i * 4 + 1]) << 8 |
                                 static_cast<uint32_t>(bytes[i * 4 + 2]) << 16 |
                                 static_cast<uint32_t>(bytes[i * 4 + 3]) << 24);
        }
    } else {
        return false;
    }
    // gidAt indexes by width and height alone, so a layer with too few or too many cells must not
    // pass.
    return layer.gids.size() == tiles;
}

}  // namespace

uint32_t TMXLayerInfo::gidAt(int column, int row) const {
    // Outside the layer reads as an empty cell, so callers may probe past the edges. In a layer 10
    // wide, column 3 of row 2 is index 23.
    if (column < 0 || row < 0 || column >= width || row >= height) {
        return 0;
    }
    return gids[static_cast<size_t>(row) * static_cast<size_t>(width) +
                static_cast<size_t>(column)];
}

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(tmxFile);
    if (path.empty()) {
        return nullptr;
    }
    // The path found is absolute or already resolved against a lookup directory. A file that
    // cannot be read gives an empty string, which then fails to parse.
    return createWithXML(files->getStringFromFile(path));
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml) {
    return createRef(new TMXTiledMap(), [&](TMXTiledMap* m) { return m->initWithXML(xml); });
}

bool TMXTiledMap::initWithXML(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) {
        return false;
    }
    pugi::xml_node map = doc.child("map");
    if (!map) {
        return false;
    }
    const int width = map.attribute("width").as_int();
    const int height = map.attribute("height").as_int();
    // Widened before multiplying, so that two large ints do not overflow. 2000 x 2000 is exactly
    // the limit and passes.
    if (width <= 0 || height <= 0 || static_cast<long>(width) * height > kMaxTiles) {
        return false;
    }
    _mapSize = Size(static_cast<float>(width), static_cast<float>(height));
    _tileSize = Size(map.attribute("tilewidth").as_float(), map.attribute("tileheight").as_float());
    _orientation = map.attribute("orientation").as_string("orthogonal");
    _properties = readProperties(map);
    const float mapHeight = _mapSize.height * _tileSize.height;

    // Other direct children, such as tilesets, are skipped without failing the load.
    for (auto node : map.children()) {
        const std::string kind = node.name();
        if (kind == "layer") {
            TMXLayerInfo layer;
            layer.name = node.attribute("name").as_string();
            layer.width = node.attribute("width").as_int(width);
            layer.height = node.attribute("height").as_int(height);
            layer.visible = node.attribute("visible").as_int(1) != 0;
            layer.opacity = node.attribute("opacity").as_float(1);
            layer.properties = readProperties(node);
            // The layer's own size may differ from the map's, so it gets the same limits before
            // readLayerData allocates by it.
            if (layer.width <= 0 || layer.height <= 0 ||
                static_cast<long>(layer.width) * layer.height > kMaxTiles ||
                !readLayerData(node.child("data"), layer)) {
                return false;
            }
            _layers.push_back(std::move(layer));
        } else if (kind == "objectgroup") {
            TMXObjectGroup group;
            group.name = node.attribute("name").as_string();
            group.properties = readProperties(node);
            for (auto o : node.children("object")) {
                TMXObject object;
                object.id = o.attribute("id").as_int();
                object.name = o.attribute("name").as_string();
                // Some files name the type "class", so that attribute is the fallback.
                object.type = o.attribute("type").as_string(o.attribute("class").as_string());
                object.x = o.attribute("x").as_float();
                object.rawY = o.attribute("y").as_float();
                object.width = o.attribute("width").as_float();
                object.height = o.attribute("height").as_float();
                // The file measures down to the object's top edge. In a map 320 high, an object at
                // 64 with height 32 has its bottom edge at 320 - 64 - 32 = 224.
                object.y = mapHeight - object.rawY - object.height;
                object.properties = readProperties(o);
                group.objects.push_back(std::move(object));
            }
            _groups.push_back(std::move(group));
        }
    }
    setContentSize(Size(_mapSize.width * _tileSize.width, mapHeight));
    return true;
}

// The first layer of that name wins, and names are compared exactly. The pointer reaches into the
// map's own list, so it must not outlive the map.
const TMXLayerInfo* TMXTiledMap::getLayer(const std::string& name) const {
    for (const auto& layer : _layers) {
        if (layer.name == name) {
            return &layer;
        }
    }
    return nullptr;
}

const TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const {
    for (const auto& group : _groups) {
        if (group.name == name) {
            return &group;
        }
    }
    return nullptr;
}

// An absent property and one with an empty value look the same here; getProperties tells them
// apart.
std::string TMXTiledMap::getProperty(const std::string& name) const {
    auto it = _properties.find(name);
    return it == _properties.end() ? std::string() : it->second;
}

void TMXTiledMap::forEachObject(
    const std::function<void(const TMXObject&, const std::string&)>& visit) const {
    for (const auto& group : _groups) {
        for (const auto& object : group.objects) {
            visit(object, group.name);
        }
    }
}

void TMXTiledMap::describe(PropertyList& properties) const {
    // The sizes are held as floats; the casts print 30x20 rather than a row of decimals.
    properties.emplace_back("tiles", std::to_string(static_cast<int>(_mapSize.width)) + "x" +
                                         std::to_string(static_cast<int>(_mapSize.height)));
    properties.emplace_back("layers", std::to_string(_layers.size()));
    properties.emplace_back("groups", std::to_string(_groups.size()));
}

}  // namespace engine

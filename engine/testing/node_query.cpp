/*
 * Searches and prints a node tree by recursion. The find functions wrap their test in a lambda and
 * end in walk, either through findAll, which visits the whole subtree, or through findFirst, which
 * stops at the first match. dumpTree uses its own recursion, with the same order: the node, its
 * protected children, then its ordinary children. A null root gives an empty result or null.
 */
#include "engine/testing/node_query.h"

#include <sstream>

#include "engine/scene/describe_format.h"
#include "engine/scene/node.h"

namespace engine::NodeQuery {

namespace {

// With firstOnly set, `out` must start empty, since a non-empty `out` is the sign that a match was
// found and the search should unwind.
void walk(const Node* node, const std::function<bool(const Node*)>& match, std::vector<Node*>& out,
          bool firstOnly) {
    if (match(node)) {
        // The tree is read as const, but callers get nodes they can change.
        out.push_back(const_cast<Node*>(node));
        if (firstOnly) {
            return;
        }
    }
    for (const auto* list : {&node->getProtectedChildren(), &node->getChildren()}) {
        for (Node* child : *list) {
            walk(child, match, out, firstOnly);
            if (firstOnly && !out.empty()) {
                return;
            }
        }
    }
}

void dump(const Node* node, int depth, bool guarded, std::ostringstream& out) {
    // Two spaces per level, so a node at depth 3 is indented by six.
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << (guarded ? "~" : "")
        << node->getTypeName();
    if (!node->getName().empty()) {
        out << " \"" << node->getName() << '"';
    }
    if (node->getTag() != Node::INVALID_TAG) {
        out << " #" << node->getTag();
    }
    out << " pos=(" << formatNumber(node->getPositionX()) << ','
        << formatNumber(node->getPositionY()) << ')' << " size=("
        << formatNumber(node->getContentSize().width) << ','
        << formatNumber(node->getContentSize().height) << ')';
    if (node->getLocalZOrder() != 0) {
        out << " z=" << node->getLocalZOrder();
    }
    if (!node->isVisible()) {
        out << " hidden";
    }
    // Each node type adds its own key and value pairs here through its describe override.
    PropertyList properties;
    node->describe(properties);
    for (const auto& [key, value] : properties) {
        out << ' ' << key << '=' << value;
    }
    out << '\n';
    for (const Node* child : node->getProtectedChildren()) {
        dump(child, depth + 1, true, out);
    }
    for (const Node* child : node->getChildren()) {
        dump(child, depth + 1, false, out);
    }
}

}  // namespace

std::vector<Node*> findAll(const Node* root, const std::function<bool(const Node*)>& match) {
    std::vector<Node*> out;
    if (root) {
        walk(root, match, out, false);
    }
    return out;
}

Node* findFirst(const Node* root, const std::function<bool(const Node*)>& match) {
    std::vector<Node*> out;
    if (root) {
        walk(root, match, out, true);
    }
    return out.empty() ? nullptr : out.front();
}

Node* findByName(const Node* root, std::string_view name) {
    return findFirst(root, [name](const Node* n) { return n->getName() == name; });
}

Node* findByTag(const Node* root, int tag) {
    return findFirst(root, [tag](const Node* n) { return n->getTag() == tag; });
}

std::vector<Node*> findByType(const Node* root, std::string_view typeName) {
    // Compares the text of the type name exactly, so a subclass that reports another name is not
    // found; findAllOf matches by C++ type instead.
    return findAll(root, [typeName](const Node* n) { return typeName == n->getTypeName(); });
}

Node* findByText(const Node* root, std::string_view text) {
    return findFirst(root, [text](const Node* n) { return n->getDisplayText() == text; });
}

std::string dumpTree(const Node* root) {
    std::ostringstream out;
    if (root) {
        dump(root, 0, false, out);
    }
    return out.str();
}

}  // namespace engine::NodeQuery

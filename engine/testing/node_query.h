#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

// Searches a subtree (the root and protected children included), depth first.
namespace NodeQuery {

std::vector<Node*> findAll(const Node* root, const std::function<bool(const Node*)>& match);
Node* findFirst(const Node* root, const std::function<bool(const Node*)>& match);
Node* findByName(const Node* root, std::string_view name);
Node* findByTag(const Node* root, int tag);
// By getTypeName(), e.g. "Sprite".
std::vector<Node*> findByType(const Node* root, std::string_view typeName);
// A node whose getDisplayText() equals `text`.
Node* findByText(const Node* root, std::string_view text);
template <class T>
std::vector<T*> findAllOf(const Node* root) {
    std::vector<T*> out;
    for (Node* n :
         findAll(root, [](const Node* x) { return dynamic_cast<const T*>(x) != nullptr; })) {
        out.push_back(static_cast<T*>(n));
    }
    return out;
}

// One line per node, indented by depth (protected children first, marked with "~"):
//   Type "name" #tag pos=(x,y) size=(w,h) z=n [hidden] [key=value ...]
std::string dumpTree(const Node* root);

}  // namespace NodeQuery

}  // namespace engine

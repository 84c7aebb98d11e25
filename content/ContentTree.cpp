#include "content/ContentTree.h"

#include "content/XmlDocument.h"

namespace {

bool readIndex(const pugi::xml_node &element, const char *name, int &value) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        return false;
    bool ok = false;
    value = QString::fromUtf8(attribute.value()).trimmed().toInt(&ok);
    return ok;
}

// Builds the nodes of the element children of `root`, depth first in document order, with a
// stack of its own: a file nested thousands of levels deep must not exhaust the call stack.
// False (with `error` set) at the first element whose icon indexes cannot be read, or that lies
// deeper than any content tree goes.
bool buildNodes(const pugi::xml_node &root, QList<ContentTreeNode> &topLevel, QString &error) {
    struct Level {
        pugi::xml_node next;           // the next child element to build at this level
        QList<ContentTreeNode> *nodes; // where its node goes
    };
    const auto firstElement = [](pugi::xml_node node) {
        while (node && node.type() != pugi::node_element)
            node = node.next_sibling();
        return node;
    };
    QList<Level> stack{{firstElement(root.first_child()), &topLevel}};
    while (!stack.isEmpty()) {
        Level &level = stack.last();
        const pugi::xml_node element = level.next;
        if (!element) {
            stack.removeLast();
            continue;
        }
        level.next = firstElement(element.next_sibling());
        ContentTreeNode node;
        node.caption = attributeText(element, "text");
        if (!readIndex(element, "ImageIndex", node.imageIndex) ||
            !readIndex(element, "SelectedIndex", node.selectedIndex)) {
            error = QStringLiteral("the node \"%1\" has no valid ImageIndex or SelectedIndex")
                        .arg(node.caption);
            return false;
        }
        if (stack.size() > MaxContentTreeDepth) {
            error = QStringLiteral("the node \"%1\" lies %2 levels deep; a content tree has at "
                                   "most %3")
                        .arg(node.caption)
                        .arg(stack.size())
                        .arg(MaxContentTreeDepth);
            return false;
        }
        QList<ContentTreeNode> *nodes = level.nodes;
        nodes->append(std::move(node));
        // `level` may move when the stack grows; the node list it points to stays put while
        // nothing is appended to it, and nothing is until its children are done.
        stack.append({firstElement(element.first_child()), &nodes->last().children});
    }
    return true;
}

} // namespace

ContentTree ReadContentTree(const QString &path) {
    ContentTree tree;
    XmlDocument doc;
    if (!doc.load(path, &tree.error))
        return tree;
    buildNodes(doc.documentElement(), tree.topLevel, tree.error);
    return tree;
}

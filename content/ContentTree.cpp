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

// Appends the nodes of the element children of `parent` to `nodes`, depth first in document
// order; false (with `error` set) at the first element whose icon indexes cannot be read.
bool buildNodes(const pugi::xml_node &parent, QList<ContentTreeNode> &nodes, QString &error) {
    for (pugi::xml_node element : parent.children()) {
        if (element.type() != pugi::node_element)
            continue;
        ContentTreeNode node;
        node.caption = attributeText(element, "text");
        if (!readIndex(element, "ImageIndex", node.imageIndex) ||
            !readIndex(element, "SelectedIndex", node.selectedIndex)) {
            error = QStringLiteral("the node \"%1\" has no valid ImageIndex or SelectedIndex")
                        .arg(node.caption);
            return false;
        }
        nodes.append(std::move(node));
        if (!buildNodes(element, nodes.last().children, error))
            return false;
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

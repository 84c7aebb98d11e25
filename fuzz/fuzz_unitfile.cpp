// unit.xml: the content tree.
#include "content/ContentTree.h"
#include "fuzz/FuzzSupport.h"

namespace {

int depthOf(const QList<ContentTreeNode> &nodes) {
    // The tree is at most MaxContentTreeDepth deep, so recursion is safe here.
    int deepest = 0;
    for (const ContentTreeNode &node : nodes)
        deepest = std::max(deepest, 1 + depthOf(node.children));
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path =
        fuzz::writeScratchFile(QStringLiteral("unit.xml"), fuzz::bytes(data, size));
    const ContentTree tree = ReadContentTree(path);
    fuzz::check(depthOf(tree.topLevel) <= MaxContentTreeDepth, "no tree deeper than allowed");
    return 0;
}

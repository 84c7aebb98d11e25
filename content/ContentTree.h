#pragma once

#include <QList>
#include <QString>

// unit.xml: the content tree of an edition. Every element below the document element is a node
// with a caption and two icon indexes; the levels are top node, volumes, units.
struct ContentTreeNode {
    QString caption;       // text
    int imageIndex = 0;    // ImageIndex
    int selectedIndex = 0; // SelectedIndex
    QList<ContentTreeNode> children;
};

// Levels below the document element a content tree may have. The program uses three; a deeper
// file is bad (and would exhaust the stack of anything that walks the tree recursively).
inline constexpr int MaxContentTreeDepth = 32;

struct ContentTree {
    QList<ContentTreeNode> topLevel;
    // Empty when the whole file was read. Otherwise why building stopped: the file could not
    // be read, an element had a missing or non-integer icon index, or lay deeper than
    // MaxContentTreeDepth. The nodes built before
    // that element are kept; the element itself and everything after it are not.
    QString error;
    bool complete() const { return error.isEmpty(); }
};

ContentTree ReadContentTree(const QString &path);

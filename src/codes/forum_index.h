#pragma once

#include <QList>
#include <QString>

// One node of the forum index in the codes window.
struct ForumIndexNode
{
    QString text;  // shown as written, trailing blanks included
    int level = 1; // 1 for a top-level node
    QString path;  // appended to the forum's base address; empty opens nothing
};

// The forum index in depth-first order: each node, then its children. A node's
// path belongs to its position here, not to its text ("Nacionais",
// "Legendado" and "DVD-R" each occur twice with different sections).
const QList<ForumIndexNode> &forumIndex();

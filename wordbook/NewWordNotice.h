#pragma once

#include <QString>

// The notice after a word has been put into the new-word book by hand.
inline QString AddedToNewWordBookText(const QString &english) {
    return QStringLiteral("单词[ ") + english +
           QStringLiteral(
               " ]已经成功加入生词本！\r\r可通过生词练习进行专项训练，以达到巩固本词的目的！");
}

/*
 * Joins the captions of the content tabs that `has` picks into one phrase, with commas between
 * them and "e" before the last.
 */
#include "app/tab_captions.h"

#include <QStringList>

#include "core/tabs/tabs.h"

using namespace Qt::StringLiterals;

QString tabCaptionsWith(bool (*has)(const TabDef &tab))
{
    QStringList captions;
    for (const TabDef *tab : contentTabs()) {
        if (has(*tab))
            captions.append(tab->caption);
    }
    // The last caption is taken off first: A, B, C give "A, B e C"; a single one comes back alone,
    // and none gives an empty string.
    const QString last = captions.isEmpty() ? QString() : captions.takeLast();
    return captions.isEmpty() ? last : captions.join(u", "_s) + u" e "_s + last;
}

/*
 * Implements the Form interface over real widgets: each read or write finds its control by name
 * through widget(), then acts according to the control's class. Lookups are cached with guarded
 * pointers, and setRoot empties that cache so names never resolve into a previous root. A missing
 * or unsupported control reads as empty text, -1, false or 0, and writes to it do nothing. Memo
 * text leaves with CR LF breaks and goes in with LF. Combo writes set the shown text apart from
 * the selected item.
 */
#include "app/widget_form.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextDocument>

#include "ui/colors.h"
#include "ui/memo_mirror.h"
#include "app/tab_page.h"
#include "core/text/memo_text.h"

namespace {

// The memo's text as typed, its line breaks CR LF as the form's memos keep them.
QString memoText(const QPlainTextEdit *memo)
{
    return memo::withCrLf(memoTextFromRaw(memo->document()->toRawText()));
}

// Unchecks a radio even when it is the checked one of an exclusive group,
// which the toolkit refuses otherwise.
void uncheckRadio(QAbstractButton *radio)
{
    // In a group, exclusivity belongs to the group; it is switched off only for the uncheck and
    // then restored as it was.
    if (QButtonGroup *group = radio->group()) {
        const bool exclusive = group->exclusive();
        group->setExclusive(false);
        radio->setChecked(false);
        group->setExclusive(exclusive);
        return;
    }
    // Outside a group, autoExclusive radios refuse to uncheck in the same way, so the flag is
    // lifted and restored alike.
    const bool autoExclusive = radio->autoExclusive();
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(autoExclusive);
}

} // namespace

WidgetForm::WidgetForm(QWidget *root)
    : m_root(root)
{
}

void WidgetForm::setRoot(QWidget *root)
{
    m_root = root;
    m_cache.clear();
}

QWidget *WidgetForm::widget(const QString &name) const
{
    if (!m_root)
        return nullptr;
    auto it = m_cache.constFind(name);
    // A QPointer turns null once its widget is destroyed; such an entry falls through to a fresh
    // search.
    if (it != m_cache.constEnd() && it.value())
        return it.value();
    // The root itself can be named, since findChild searches only its descendants.
    QWidget *found = m_root->objectName() == name ? m_root : m_root->findChild<QWidget *>(name);
    // Misses are not cached, so a control created later is still found; a strict form records each
    // missing name only once.
    if (found)
        m_cache.insert(name, found);
    else if (m_strict && !m_unknown.contains(name))
        m_unknown.append(name);
    return found;
}

QString WidgetForm::text(const QString &name) const
{
    QWidget *w = widget(name);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return memoText(memo);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    // Any other kind of control, or none at all, reads as empty.
    return {};
}

QStringList WidgetForm::memoPieces(const QString &name) const
{
    // Kept edit by edit: the autosave reads a long memo each second.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget(name)))
        return MemoMirror::of(memo).pieces();
    return Form::memoPieces(name);
}

int WidgetForm::selectedIndex(const QString &name) const
{
    auto *combo = qobject_cast<QComboBox *>(widget(name));
    return combo ? combo->currentIndex() : -1;
}

bool WidgetForm::isChecked(const QString &name) const
{
    auto *button = qobject_cast<QAbstractButton *>(widget(name));
    return button && button->isChecked();
}

bool WidgetForm::isVisible(const QString &name) const
{
    QWidget *w = widget(name);
    // isHidden, not isVisible: a control counts as shown unless hidden itself, even while its page
    // is off screen.
    return w && !w->isHidden();
}

int WidgetForm::width(const QString &name) const
{
    QWidget *w = widget(name);
    return w ? w->width() : 0;
}

int WidgetForm::left(const QString &name) const
{
    QWidget *w = widget(name);
    return w ? w->x() : 0;
}

QStringList WidgetForm::items(const QString &name) const
{
    QStringList list;
    if (auto *combo = qobject_cast<QComboBox *>(widget(name))) {
        for (int i = 0; i < combo->count(); ++i)
            list.append(combo->itemText(i));
    }
    return list;
}

void WidgetForm::setText(const QString &name, const QString &text)
{
    QWidget *w = widget(name);
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(text);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
        QString plain = text;
        // The form's texts carry CR LF; the memo holds single LF breaks, which memoText turns back
        // into CR LF on reading.
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        memo->setPlainText(plain);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // Index -1 first, so the text stands with no item selected, even when it equals an item's
        // text.
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        button->setText(text);
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        label->setText(text);
    }
}

void WidgetForm::setShownText(const QString &name, const QString &text)
{
    // Unlike setText, keeps the combo's selected index and changes only the text shown.
    if (auto *combo = qobject_cast<QComboBox *>(widget(name)))
        combo->setEditText(text);
    else
        setText(name, text);
}

void WidgetForm::setSelectedIndex(const QString &name, int index)
{
    if (auto *combo = qobject_cast<QComboBox *>(widget(name)))
        combo->setCurrentIndex(index);
}

void WidgetForm::setChecked(const QString &name, bool checked)
{
    auto *button = qobject_cast<QAbstractButton *>(widget(name));
    if (!button)
        return;
    // Only radios need the workaround; check boxes and other buttons uncheck directly.
    if (!checked && qobject_cast<QRadioButton *>(button))
        uncheckRadio(button);
    else
        button->setChecked(checked);
}

void WidgetForm::setVisible(const QString &name, bool visible)
{
    QWidget *w = widget(name);
    if (!w)
        return;
    w->setVisible(visible);
    // A field's caption and asterisk, which the page builder names on it.
    for (const QString &companion : w->property(companionsProperty).toStringList()) {
        // Companions go through widget() too, so a missing one is skipped and, on a strict form,
        // recorded.
        if (QWidget *c = widget(companion))
            c->setVisible(visible);
    }
}

void WidgetForm::setWidth(const QString &name, int width)
{
    if (QWidget *w = widget(name))
        w->resize(width, w->height());
}

void WidgetForm::setLeft(const QString &name, int left)
{
    if (QWidget *w = widget(name))
        w->move(left, w->y());
}

void WidgetForm::setItems(const QString &name, const QStringList &items)
{
    auto *combo = qobject_cast<QComboBox *>(widget(name));
    if (!combo)
        return;
    // The text shown survives the new list with nothing selected, the same state setText leaves.
    const QString shown = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(shown);
}

void WidgetForm::highlight(const QString &name)
{
    if (QWidget *w = widget(name)) {
        paintHighlight(w, true);
        w->setFocus(Qt::OtherFocusReason);
    }
}

void WidgetForm::paintSkyBlue(const QString &name)
{
    // Same paint as highlight, but focus stays where it is.
    if (QWidget *w = widget(name))
        paintHighlight(w, true);
}

void WidgetForm::unhighlight(const QString &name)
{
    if (QWidget *w = widget(name))
        paintHighlight(w, false);
}

void WidgetForm::setFocus(const QString &name)
{
    if (QWidget *w = widget(name))
        w->setFocus(Qt::OtherFocusReason);
}

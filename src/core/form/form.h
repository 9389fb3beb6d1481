#pragma once

#include <QString>
#include <QStringList>

// The named-field model that the generators read and the reactions write.
// Controls are addressed by their objectName ("edt_nomefilme"). Memo texts use
// CR LF between lines, as the member typed them (a trailing break included).
class Form
{
public:
    virtual ~Form() = default;

    virtual QString text(const QString &name) const = 0;
    virtual int selectedIndex(const QString &name) const = 0;
    virtual bool isChecked(const QString &name) const = 0;
    virtual bool isVisible(const QString &name) const = 0;
    virtual int width(const QString &name) const = 0;
    virtual int left(const QString &name) const = 0;
    // A drop-down list's items.
    virtual QStringList items(const QString &name) const = 0;

    virtual void setText(const QString &name, const QString &text) = 0;
    // The text a drop-down list shows, leaving its chosen item (or none) as
    // it is; on any other control the same as setText.
    virtual void setShownText(const QString &name, const QString &text) = 0;
    // Chooses item `index` of a drop-down list (its text becomes the item's);
    // -1 leaves no item chosen and empties the text.
    virtual void setSelectedIndex(const QString &name, int index) = 0;
    // Checking a radio unchecks the others of its group; unchecking works on
    // any radio, the last checked of a group included.
    virtual void setChecked(const QString &name, bool checked) = 0;
    // Shows or hides a control; a field's caption and asterisk go with it.
    virtual void setVisible(const QString &name, bool visible) = 0;
    virtual void setWidth(const QString &name, int width) = 0;
    virtual void setLeft(const QString &name, int left) = 0;
    // Replaces a drop-down list's items; no item is chosen afterwards and the
    // shown text stays as it was.
    virtual void setItems(const QString &name, const QStringList &items) = 0;

    // Paints the field sky blue and gives it the focus.
    virtual void highlight(const QString &name) = 0;
    // Paints the field sky blue and leaves the focus where it is: the mark
    // of a choice that no single field can take, such as a pair of radios.
    virtual void paintSkyBlue(const QString &name) = 0;
    // Paints the field in the window colour again (exit handlers).
    virtual void unhighlight(const QString &name) = 0;
    virtual void setFocus(const QString &name) = 0;

    // The memo's lines: a final line break adds no empty line.
    QStringList lines(const QString &name) const;
    QString firstLine(const QString &name) const;
    // The memo's text with "\n" between its lines, as a form file holds it,
    // in pieces that joined make it. A form that keeps a long memo in pieces
    // hands them out shared, so that a copy costs nothing where it is taken
    // and the joining happens where it is used.
    virtual QStringList memoPieces(const QString &name) const;
};

/*
 * Turns a Qt key code and its typed text into the app's key event.
 */
#include "key_mapping.h"

#include <QKeySequence>

namespace tt {

KeyEvent keyEventFor(int qtKey, const QString& text) {
    KeyEvent e;
    switch (qtKey) {
        case Qt::Key_Escape:
        case Qt::Key_Back: e.key = Key::Back; return e;
        case Qt::Key_Menu:
        case Qt::Key_F2: e.key = Key::Menu; return e;
        default: break;
    }
    e.key = Key::Other;
    // Control characters do not count as text: Return, which types a carriage return, is named
    // "return" from its key code.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        e.text = text.toStdString();
    } else {
        e.text = QKeySequence(qtKey).toString(QKeySequence::PortableText).toLower().toStdString();
    }
    return e;
}

}  // namespace tt

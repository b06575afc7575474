// The message box whose modal loop runs now, for tests that answer it.
#pragma once
#include "app/MessageBox.h"
#include "ui/detail/DialogWidget.h"
#include <QApplication>

namespace tq::test {

inline CUIMessageBox* OpenMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<Tessel::detail::DialogWidget*>(widget))
            if (auto* box = dynamic_cast<CUIMessageBox*>(dialog->Owner());
                box != nullptr && box->IsModalRunning())
                return box;
    return nullptr;
}

} // namespace tq::test

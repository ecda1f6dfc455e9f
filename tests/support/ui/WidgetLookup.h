#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

// Finding the controls of a dialog under test by what the user sees.

// The text of the label that names a field (its buddy), or empty when none does.
inline QString LabelOf(const QWidget& window, const QWidget* field) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() == field) {
            return label->text();
        }
    }
    return {};
}

// The push button with this text; a missing one fails the test.
inline QPushButton* Button(const QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

// The one main() of the widget tests: offscreen platform, a private application folder, the "C"
// numeric locale, and a test listing that needs no QApplication.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            return RUN_ALL_TESTS();
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir home;
    setenv("QUARLINT_HOME", home.path().toLocal8Bit().constData(), 1);
    return RUN_ALL_TESTS();
}

// What the tests include, on top of the window headers.
#include "widgets.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

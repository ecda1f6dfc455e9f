#include "support/ui/FakeLogind.h"

#include <gtest/gtest.h>

#include "game/play.h"

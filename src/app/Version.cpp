#include "app/Version.hpp"

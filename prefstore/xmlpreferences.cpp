#include "xmlpreferences.h"

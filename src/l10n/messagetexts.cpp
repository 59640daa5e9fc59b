#include "messagetexts.h"

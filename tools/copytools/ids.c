#include "ids.h"

/* Decimal digits below the "leave it" value (unsigned)-1; 0 for anything else. */
static int parseNumber(const char *text, unsigned *value)
{
    unsigned long long number = 0;
    if (!*text)
        return 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        number = number * 10 + (unsigned)(*c - '0');
        if (number >= (unsigned)-1)
            return 0;
    }
    *value = (unsigned)number;
    return 1;
}

int parseUser(const char *text, uid_t *user)
{
    unsigned number = 0;
    const int parsed = parseNumber(text, &number);
    *user = (uid_t)number;
    return parsed;
}

int parseGroup(const char *text, gid_t *group)
{
    unsigned number = 0;
    const int parsed = parseNumber(text, &number);
    *group = (gid_t)number;
    return parsed;
}

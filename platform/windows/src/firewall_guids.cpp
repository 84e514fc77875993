// The firewall's class and interface identifiers, which the tool chain's uuid library does
// not carry: defined once here for the whole program.
#include <initguid.h>

#include <netfw.h>

/*
 * Records one string pair in a property list, formats an error status from two arguments, and
 * prints both.
 */
#include <quorl/PropertyList.h>
#include <quorl/StatusStr.h>

#include <cstdio>

int main()
{
    Quorl::PropertyList record;
    record.addStringPair("Output", "Root.A.out");
    Quorl::StatusStr status("Can't find port %s on %s in makeConnection", "out", "Root.A");
    std::printf("%s\n%s\n", record.getStringPairValue("Output"), status.getErrorString());
    return 0;
}

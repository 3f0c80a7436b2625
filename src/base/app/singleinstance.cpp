/*
 * Enables the guard first; EnsureSingleInstance does nothing while it is off.
 */
#include "app/singleinstance.h"
#include "data/connection.h"

void enforceSingleInstance()
{
    Connection::setSingleInstanceGuardEnabled(true);
    Connection::EnsureSingleInstance();
}

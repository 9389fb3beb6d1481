// What a second start does, the same on every system; how the running
// instance is asked is the guard's (single_instance*.cpp).
#include "app/single_instance.h"

#include "ui/effects.h"

void refuseSecondStart(SingleInstance &guard)
{
    effects::messages().show(MessageIcon::Error, QStringLiteral("Aviso"),
                             QStringLiteral("Este programa já está em execução!"));
    guard.askRunningInstanceToRaise();
}

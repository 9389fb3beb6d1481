#pragma once

class QObject;

// Enter (or the keypad's Enter) on a focused push button presses it, as Space
// does, in every window of the program: a member who reaches "Gerar Códigos"
// with Tab expects Enter to generate. Installed on the application for as
// long as `owner` lives.
void pressButtonsOnEnter(QObject *owner);

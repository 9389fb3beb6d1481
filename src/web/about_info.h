#pragma once

#include <QStringView>

// Who made the program, as the about box shows it.
namespace about {

inline constexpr QStringView programName = u"Rozevuz id Arurora - 1.5";
inline constexpr QStringView developerNick = u"Equipe Rozevuz";
inline constexpr QStringView developerEmail = u"contato@kalvora.com.br";
inline constexpr QStringView thanks = u"Aos membros e à moderação do Kalvora";
inline constexpr QStringView logo = u":/images/sobre.png";

} // namespace about

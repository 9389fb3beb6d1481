#pragma once

#include <QString>

class Form;

// The opening line of eight of the posts, built from the Geral tab's group
// image, group name and nick. The image variant wins on any text at all.
QString groupHeader(const Form &form);

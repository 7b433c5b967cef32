#pragma once

#include <string>

namespace parlivo::ui {

// A colour: red, green, blue and alpha, each 0 … 1 (values outside are clamped when the
// colour is made). Grey colours made from a white level (blackColor, whiteColor, grayColor,
// clearColor, colorWithWhite_alpha …) report two components (white and alpha), as the
// platform's grey colour space did; the others four. Equality compares the four RGBA values,
// so whiteColor() equals colorWithRed_green_blue_alpha(1, 1, 1, 1).
class Color {
  public:
    // Opaque black.
    Color() = default;

    static Color colorWithRed_green_blue_alpha(double red, double green, double blue, double alpha);
    static Color colorWithWhite_alpha(double white, double alpha);

    static Color clearColor();      // white 0, alpha 0
    static Color blackColor();      // white 0
    static Color darkGrayColor();   // white 1/3
    static Color grayColor();       // white 0.5
    static Color lightGrayColor();  // white 2/3
    static Color whiteColor();      // white 1
    static Color redColor();        // 1 0 0
    static Color greenColor();      // 0 1 0
    static Color blueColor();       // 0 0 1
    static Color cyanColor();       // 0 1 1
    static Color yellowColor();     // 1 1 0
    static Color magentaColor();    // 1 0 1
    static Color orangeColor();     // 1 0.5 0
    static Color purpleColor();     // 0.5 0 0.5
    static Color brownColor();      // 0.6 0.4 0.2

    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }
    // 2 for a grey colour, 4 otherwise.
    int numberOfComponents() const { return grey_ ? 2 : 4; }

    // The same colour with another alpha.
    Color colorWithAlphaComponent(double alpha) const;

    bool operator==(const Color& other) const;

    // "#RRGGBB" for an opaque colour, "#RRGGBBAA" otherwise; each component rounded to the
    // nearest of 0 … 255.
    std::string hexString() const;

  private:
    Color(double red, double green, double blue, double alpha, bool grey);

    double red_ = 0;
    double green_ = 0;
    double blue_ = 0;
    double alpha_ = 1;
    bool grey_ = true;
};

}  // namespace parlivo::ui

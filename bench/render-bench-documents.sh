# The render benchmark's documents, shared by the benchmarks that draw them
# (render-bench.sh, window-bench.sh). Sourced; needs SIZE (the side of
# most documents). write_render_bench_documents DIR writes every document
# as DIR/NAME.svg; side_of[NAME] gives the side of a document not SIZE
# wide, base_files, heavy_files and filter_files name the three sets, and empty.svg is an
# empty picture for each program's start-up.

# header [SIDE]: the start of a SIDE x SIDE document (SIZE unless given).
header() {
  local side="${1:-$SIZE}"
  echo "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"$side\" height=\"$side\" viewBox=\"0 0 $side $side\">"
}
# Files rendered at a size other than SIZE.
declare -gA side_of
base_files=(path clipped shapes nested text text2x tspans textpath)
heavy_files=(cubics xfill5k xfill10k rstroke10k rstroke100k strokes2k strokes8k dashes dcorners dcurves use opacity markers gradients
  patterns canvas)
filter_files=(blur displace lighting)

write_render_bench_documents() {
  local work="$1"
  # One path of 300 000 short line segments: a random walk kept inside the
  # picture (long segments crossing the whole picture make both renderers
  # quadratic in their crossings, which measures nothing of the engine).
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(1); x = size / 2; y = size / 2;
      printf "<path fill=\"none\" stroke=\"#204080\" stroke-width=\"0.5\" d=\"M %d %d", x, y;
      for (i = 0; i < 300000; i++) {
        x += rand() * 6 - 3; y += rand() * 6 - 3;
        if (x < 0) x = -x; if (y < 0) y = -y; if (x > size) x = 2 * size - x; if (y > size) y = 2 * size - y;
        printf " L %.1f %.1f", x, y }
      print "\"/>" }'
    echo "</svg>"
  } >"$work/path.svg"

  # 1 000 groups, each clipped by a circle and masked by a gradient-free
  # white rectangle of its own.
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(2); print "<defs>";
      for (i = 0; i < 1000; i++) { x = int(rand() * (size - 40)); y = int(rand() * (size - 40));
        printf "<clipPath id=\"c%d\"><circle cx=\"%d\" cy=\"%d\" r=\"18\"/></clipPath>", i, x + 20, y + 20;
        printf "<mask id=\"m%d\"><rect x=\"%d\" y=\"%d\" width=\"30\" height=\"40\" fill=\"white\"/></mask>\n", i, x, y;
        xs[i] = x; ys[i] = y }
      print "</defs>";
      for (i = 0; i < 1000; i++)
        printf "<g clip-path=\"url(#c%d)\" mask=\"url(#m%d)\"><rect x=\"%d\" y=\"%d\" width=\"40\" height=\"40\" fill=\"#%06x\"/></g>\n", i, i, xs[i], ys[i], int(rand() * 16777215) }'
    echo "</svg>"
  } >"$work/clipped.svg"

  # 10 000 small rectangles, circles and ellipses.
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(3);
      for (i = 0; i < 10000; i++) { x = rand() * size; y = rand() * size; c = int(rand() * 16777215);
        if (i % 3 == 0) printf "<rect x=\"%.1f\" y=\"%.1f\" width=\"6\" height=\"4\" fill=\"#%06x\"/>\n", x, y, c;
        else if (i % 3 == 1) printf "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"#%06x\"/>\n", x, y, c;
        else printf "<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"4\" ry=\"2\" fill=\"#%06x\" stroke=\"black\" stroke-width=\"0.5\"/>\n", x, y, c } }'
    echo "</svg>"
  } >"$work/shapes.svg"

  # 200 nested groups, each moving its content and drawing a square.
  {
    header
    awk 'BEGIN { for (i = 0; i < 200; i++) printf "<g transform=\"translate(2 2)\"><rect width=\"20\" height=\"20\" fill=\"#%02x4060\"/>\n", i;
      for (i = 0; i < 200; i++) printf "</g>"; print "" }'
    echo "</svg>"
  } >"$work/nested.svg"

  # One text element of CHARS random words in lines of 250 characters, each
  # line a tspan placed below the last, the lines filling the picture.
  text_lines() {
    local chars="$1" seed="$2"
    header
    awk -v size="$SIZE" -v chars="$chars" -v seed="$seed" 'BEGIN { srand(seed);
      lines = int(chars / 250); step = size / (lines + 1);
      printf "<text font-family=\"DejaVu Sans\" font-size=\"%.2f\" fill=\"#203040\">", step * 1.6;
      for (l = 0; l < lines; l++) {
        printf "<tspan x=\"4\" y=\"%.2f\">", step * (l + 1);
        for (i = 0; i < 250; i++) printf "%s", (rand() < 0.18 ? " " : sprintf("%c", 97 + int(rand() * 26)));
        print "</tspan>" }
      print "</text>" }'
    echo "</svg>"
  }
  text_lines 100000 4 >"$work/text.svg"
  text_lines 200000 4 >"$work/text2x.svg"

  # 10 000 tspans of three characters, each placed at a point of its own.
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(5); print "<text font-family=\"DejaVu Sans\" font-size=\"9\">";
      for (i = 0; i < 10000; i++)
        printf "<tspan x=\"%.1f\" y=\"%.1f\" fill=\"#%06x\">%c%c%c</tspan>\n", rand() * size, rand() * size,
          int(rand() * 16777215), 65 + int(rand() * 26), 97 + int(rand() * 26), 97 + int(rand() * 26);
      print "</text>" }'
    echo "</svg>"
  } >"$work/tspans.svg"

  # 10 000 characters along a spiral of 20 000 line segments.
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(6); c = size / 2;
      printf "<defs><path id=\"spiral\" d=\"M %.1f %.1f", c, c;
      for (i = 1; i <= 20000; i++) { a = i * 0.01; r = 2 + i * 0.0245;
        printf " L %.2f %.2f", c + r * cos(a), c + r * sin(a) }
      print "\"/></defs>";
      printf "<text font-family=\"DejaVu Sans\" font-size=\"8\"><textPath xlink:href=\"#spiral\">";
      for (i = 0; i < 10000; i++) printf "%s", (rand() < 0.18 ? " " : sprintf("%c", 97 + int(rand() * 26)));
      print "</textPath></text>" }'
    echo "</svg>"
  } >"$work/textpath.svg"

  # The heavy set. 20 000 closed cubic paths of random size, half-transparent
  # fills under thin black strokes, overlapping all over the picture.
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(11);
      for (i = 0; i < 20000; i++) { x = rand() * size; y = rand() * size; r = 5 + rand() * 40;
        printf "<path fill=\"#%06x\" fill-opacity=\"0.4\" stroke=\"#000\" stroke-width=\"0.7\" d=\"M %.1f %.1f", int(rand() * 16777215), x - r, y;
        printf " C %.1f %.1f %.1f %.1f %.1f %.1f", x - r, y - r * rand(), x - r * rand(), y - r, x, y - r;
        printf " C %.1f %.1f %.1f %.1f %.1f %.1f", x + r * rand(), y - r, x + r, y - r * rand(), x + r, y;
        printf " C %.1f %.1f %.1f %.1f %.1f %.1f Z\"/>\n", x + r, y + r * rand(), x - r * rand(), y + r, x - r, y }}'
    echo "</svg>"
  } >"$work/cubics.svg"

  # One path of COUNT segments, each from the last point to a random point of
  # the picture (seed SEED), drawn with ATTRIBUTES and ending with END.
  random_segments() {
    header
    awk -v size="$SIZE" -v seed="$1" -v count="$2" -v attributes="$3" -v end="$4" 'BEGIN { srand(seed);
      printf "<path %s d=\"M %.1f %.1f", attributes, rand() * size, rand() * size;
      for (i = 0; i < count; i++) printf " L %.1f %.1f", rand() * size, rand() * size;
      print end "\"/>" }'
    echo "</svg>"
  }
  # One filled path of long segments crossing itself all over (even-odd).
  crossing_fill() {
    random_segments 12 "$1" 'fill="#306090" fill-rule="evenodd"' " Z"
  }
  crossing_fill 5000 >"$work/xfill5k.svg"
  crossing_fill 10000 >"$work/xfill10k.svg"

  # One stroked path of random segments.
  random_stroke() {
    random_segments 13 "$1" 'fill="none" stroke="#803020" stroke-width="1"' ""
  }
  random_stroke 10000 >"$work/rstroke10k.svg"
  random_stroke 100000 >"$work/rstroke100k.svg"

  # COUNT strokes of 40 segments each (seed SEED), every segment to a random
  # point of the picture, each stroke a colour and a width from 0.5 to 3 of
  # its own: many short paths, each with a box as large as the picture.
  short_strokes() {
    header
    awk -v size="$SIZE" -v seed="$1" -v count="$2" 'BEGIN { srand(seed);
      for (i = 0; i < count; i++) {
        printf "<path fill=\"none\" stroke=\"#%06x\" stroke-width=\"%.2f\" d=\"M %.1f %.1f", int(rand() * 16777215), 0.5 + rand() * 2.5, rand() * size, rand() * size;
        for (k = 0; k < 40; k++) printf " L %.1f %.1f", rand() * size, rand() * size;
        print "\"/>" } }'
    echo "</svg>"
  }
  short_strokes 22 2000 >"$work/strokes2k.svg"
  short_strokes 23 8000 >"$work/strokes8k.svg"

  # 2 000 dashed wavy paths.
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(14);
      for (i = 0; i < 2000; i++) { x = rand() * size; y = rand() * size;
        printf "<path fill=\"none\" stroke=\"#%06x\" stroke-width=\"1.5\" stroke-dasharray=\"6 3 2 3\" d=\"M %.1f %.1f", int(rand() * 16777215), x, y;
        for (k = 0; k < 4; k++) { printf " q %.1f %.1f %.1f %.1f", 20 + rand() * 20, -30 + rand() * 60, 40 + rand() * 10, -10 + rand() * 20 }
        print "\"/>" } }'
    echo "</svg>"
  } >"$work/dashes.svg"

  # 2 000 dashed polylines of 40 short random steps, with corners for the
  # dashes to turn, under each cap and join by turns. (No dashes of no
  # length: cairo, under rsvg-convert, leaves out their caps where the
  # pattern has dashes with length too.)
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(24); split("butt round square", caps); split("miter round bevel", joins);
      for (i = 0; i < 2000; i++) { x = rand() * size; y = rand() * size;
        printf "<path fill=\"none\" stroke=\"#%06x\" stroke-width=\"%.1f\" stroke-linecap=\"%s\" stroke-linejoin=\"%s\" stroke-dasharray=\"%s\" d=\"M %.1f %.1f", int(rand() * 16777215), 1 + rand() * 3, caps[i % 3 + 1], joins[int(i / 3) % 3 + 1], i % 2 ? "8 4 2 4" : "5 3", x, y;
        for (k = 0; k < 40; k++) printf " l %.1f %.1f", rand() * 40 - 20, rand() * 40 - 20;
        print "\"/>" } }'
    echo "</svg>"
  } >"$work/dcorners.svg"

  # 2 000 dashed paths of a quadratic and a cubic curve each (by turns which
  # comes first) between points anywhere in the picture, under round caps
  # and joins, widths 0.5 to 6 and a dash array of three lengths of its
  # own: every path spans many bands of rows.
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(25);
      for (i = 0; i < 2000; i++) {
        printf "<path fill=\"none\" stroke=\"#%06x\" stroke-width=\"%.2f\" stroke-linecap=\"round\" stroke-linejoin=\"round\" stroke-dasharray=\"%.1f %.1f %.1f\" d=\"M %.1f %.1f", int(rand() * 16777215), 0.5 + rand() * 5.5, 2 + rand() * 14, 2 + rand() * 8, 1 + rand() * 10, rand() * size, rand() * size;
        for (k = 0; k < 2; k++) {
          if ((i + k) % 2 == 0) printf " Q %.1f %.1f %.1f %.1f", rand() * size, rand() * size, rand() * size, rand() * size;
          else printf " C %.1f %.1f %.1f %.1f %.1f %.1f", rand() * size, rand() * size, rand() * size, rand() * size, rand() * size, rand() * size }
        print "\"/>" } }'
    echo "</svg>"
  } >"$work/dcurves.svg"

  # 10 000 use instances of one small drawing, each moved and turned.
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(15);
      print "<defs><g id=\"leaf\"><path d=\"M 0 0 C 6 -8 14 -8 20 0 C 14 8 6 8 0 0 Z\" fill=\"#3a7d2c\" stroke=\"#1d3e16\" stroke-width=\"0.6\"/><circle cx=\"4\" cy=\"0\" r=\"1.5\" fill=\"#c0d040\"/></g></defs>";
      for (i = 0; i < 10000; i++)
        printf "<use xlink:href=\"#leaf\" transform=\"translate(%.1f %.1f) rotate(%d)\"/>\n", rand() * size, rand() * size, int(rand() * 360) }'
    echo "</svg>"
  } >"$work/use.svg"

  # Nested group opacity: 400 stacks, each 5 groups deep, every group
  # half-transparent and drawing a square of its own.
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(16);
      for (i = 0; i < 400; i++) { x = rand() * (size - 80); y = rand() * (size - 80);
        for (d = 0; d < 5; d++)
          printf "<g opacity=\"0.8\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%d\" height=\"%d\" fill=\"#%06x\"/>", x + d * 8, y + d * 8, 80 - d * 12, 80 - d * 12, int(rand() * 16777215);
        print "</g></g></g></g></g>" } }'
    echo "</svg>"
  } >"$work/opacity.svg"

  # 5 000 markers: 1 000 polylines of five points, a marker at each point
  # (a disc at the ends, an arrow between).
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(17);
      print "<defs><marker id=\"dot\" markerWidth=\"6\" markerHeight=\"6\" refX=\"3\" refY=\"3\"><circle cx=\"3\" cy=\"3\" r=\"2.5\" fill=\"#a02040\"/></marker>";
      print "<marker id=\"arrow\" markerWidth=\"8\" markerHeight=\"8\" refX=\"4\" refY=\"4\" orient=\"auto\"><path d=\"M 0 0 L 8 4 L 0 8 Z\" fill=\"#204080\" stroke=\"#000\" stroke-width=\"0.5\"/></marker></defs>";
      for (i = 0; i < 1000; i++) { x = rand() * size; y = rand() * size;
        printf "<polyline fill=\"none\" stroke=\"#406040\" stroke-width=\"0.8\" marker-start=\"url(#dot)\" marker-mid=\"url(#arrow)\" marker-end=\"url(#dot)\" points=\"%.1f,%.1f", x, y;
        for (k = 0; k < 4; k++) { x += rand() * 40 - 20; y += rand() * 40 - 20; printf " %.1f,%.1f", x, y }
        print "\"/>" } }'
    echo "</svg>"
  } >"$work/markers.svg"

  # 5 000 shapes, each filled by a gradient of its own (linear and radial by
  # turns, three stops, the radial ones reflected).
  {
    header
    awk -v size="$SIZE" 'BEGIN { srand(18); print "<defs>";
      for (i = 0; i < 5000; i++) {
        if (i % 2 == 0) printf "<linearGradient id=\"g%d\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"%.2f\">", i, rand();
        else printf "<radialGradient id=\"g%d\" r=\"0.3\" spreadMethod=\"reflect\">", i;
        printf "<stop offset=\"0\" stop-color=\"#%06x\"/><stop offset=\"0.5\" stop-color=\"#%06x\" stop-opacity=\"0.6\"/><stop offset=\"1\" stop-color=\"#%06x\"/>", int(rand() * 16777215), int(rand() * 16777215), int(rand() * 16777215);
        print (i % 2 == 0 ? "</linearGradient>" : "</radialGradient>") }
      print "</defs>";
      for (i = 0; i < 5000; i++) { x = rand() * size; y = rand() * size;
        if (i % 2 == 0) printf "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"url(#g%d)\"/>\n", x, y, 10 + rand() * 50, 10 + rand() * 50, i;
        else printf "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"url(#g%d)\"/>\n", x, y, 5 + rand() * 25, i } }'
    echo "</svg>"
  } >"$work/gradients.svg"

  # Nested patterns: a checker tile filling the cells of a tile of rings,
  # which fills 40 large shapes, one over another.
  {
    header
    echo '<defs><pattern id="checker" width="8" height="8" patternUnits="userSpaceOnUse">'
    echo '<rect width="4" height="4" fill="#d04020"/><rect x="4" y="4" width="4" height="4" fill="#2040d0"/></pattern>'
    echo '<pattern id="rings" width="48" height="48" patternUnits="userSpaceOnUse" patternTransform="rotate(20)">'
    echo '<circle cx="24" cy="24" r="18" fill="url(#checker)" stroke="#103010" stroke-width="3"/>'
    echo '<rect x="2" y="2" width="10" height="10" fill="#f0c000" fill-opacity="0.7"/></pattern></defs>'
    awk -v size="$SIZE" 'BEGIN { srand(19);
      for (i = 0; i < 40; i++) { x = rand() * size * 0.6; y = rand() * size * 0.6;
        if (i % 2 == 0) printf "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"url(#rings)\" stroke=\"#000\"/>\n", x, y, 100 + rand() * 300, 100 + rand() * 300;
        else printf "<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"url(#rings)\" fill-opacity=\"0.8\"/>\n", x + 150, y + 150, 60 + rand() * 200, 60 + rand() * 200 } }'
    echo "</svg>"
  } >"$work/patterns.svg"

  # A 4000 x 4000 canvas: a gradient over the whole, 20 000 small shapes, 200
  # wide strokes of curves and 50 half-transparent discs.
  {
    header 4000
    awk -v size=4000 'BEGIN { srand(20);
      print "<defs><linearGradient id=\"sky\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#8ac\"/><stop offset=\"1\" stop-color=\"#fed\"/></linearGradient></defs>";
      printf "<rect width=\"%d\" height=\"%d\" fill=\"url(#sky)\"/>\n", size, size;
      for (i = 0; i < 20000; i++) { x = rand() * size; y = rand() * size; c = int(rand() * 16777215);
        if (i % 2 == 0) printf "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#%06x\"/>\n", x, y, 4 + rand() * 20, 4 + rand() * 20, c;
        else printf "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#%06x\"/>\n", x, y, 2 + rand() * 10, c }
      for (i = 0; i < 200; i++) { x = rand() * size; y = rand() * size;
        printf "<path fill=\"none\" stroke=\"#%06x\" stroke-width=\"%.1f\" stroke-linecap=\"round\" d=\"M %.1f %.1f", int(rand() * 16777215), 2 + rand() * 10, x, y;
        for (k = 0; k < 6; k++) printf " c %.1f %.1f %.1f %.1f %.1f %.1f", rand() * 200 - 100, rand() * 200 - 100, rand() * 200 - 100, rand() * 200 - 100, rand() * 300 - 150, rand() * 300 - 150;
        print "\"/>" }
      for (i = 0; i < 50; i++)
        printf "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#%06x\" opacity=\"0.5\"/>\n", rand() * size, rand() * size, 100 + rand() * 400, int(rand() * 16777215) }'
    echo "</svg>"
  } >"$work/canvas.svg"
  side_of[canvas]=4000

  # An empty picture: each program's start-up and PNG writing.
  # Filters over the whole picture, each on 400 shapes: a large Gaussian
  # blur, the shapes moved by a turbulence map, and diffuse and specular
  # light over their alpha blurred into a bump.
  local filter
  for filter in blur displace lighting; do
    {
      header
      echo '<defs><filter id="f" filterUnits="userSpaceOnUse" x="0" y="0" width="100%" height="100%">'
      case "$filter" in
      blur) echo '<feGaussianBlur stdDeviation="20"/>' ;;
      displace) echo '<feTurbulence baseFrequency="0.02" numOctaves="2" result="map"/><feDisplacementMap in="SourceGraphic" in2="map" scale="40" xChannelSelector="R" yChannelSelector="G"/>' ;;
      lighting) echo '<feGaussianBlur in="SourceAlpha" stdDeviation="8" result="bump"/><feDiffuseLighting in="bump" surfaceScale="5" diffuseConstant="1.2" lighting-color="#ffe0c0" result="diffuse"><feDistantLight azimuth="45" elevation="35"/></feDiffuseLighting><feSpecularLighting in="bump" surfaceScale="5" specularConstant="1.5" specularExponent="20" lighting-color="#c0e0ff" result="specular"><fePointLight x="300" y="300" z="150"/></feSpecularLighting><feComposite in="specular" in2="diffuse" operator="arithmetic" k2="1" k3="1"/>' ;;
      esac
      echo '</filter></defs><g filter="url(#f)">'
      awk -v size="$SIZE" 'BEGIN { srand(21);
        for (i = 0; i < 400; i++) { x = rand() * size; y = rand() * size; c = int(rand() * 16777215);
          if (i % 2 == 0) printf "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#%06x\"/>\n", x, y, 10 + rand() * 80, 10 + rand() * 80, c;
          else printf "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#%06x\"/>\n", x, y, 5 + rand() * 40, c } }'
      echo '</g></svg>'
    } >"$work/$filter.svg"
  done

  { header; echo "</svg>"; } >"$work/empty.svg"
}

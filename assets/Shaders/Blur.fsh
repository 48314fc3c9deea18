// Blur: the average of a square of sampleNum × sampleNum texels, blurRadius texels apart
// at most from the centre, over a texture of `resolution` points.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

vec4 blur(vec2 p) {
  if (blurRadius <= 0.0 || sampleNum <= 1.0) return texture2D(CC_Texture0, p);
  vec4 sum = vec4(0.0);
  float count = 0.0;
  vec2 unit = 1.0 / resolution;
  float spacing = blurRadius / sampleNum;
  // GLSL ES loops need constant bounds: at most 15 × 15 samples.
  for (int i = -7; i <= 7; ++i) {
    for (int j = -7; j <= 7; ++j) {
      float x = float(i), y = float(j);
      if (abs(x) * 2.0 + 1.0 > sampleNum || abs(y) * 2.0 + 1.0 > sampleNum) continue;
      sum += texture2D(CC_Texture0, p + vec2(x * spacing, y * spacing) * unit);
      count += 1.0;
    }
  }
  return sum / count;
}

void main() {
  gl_FragColor = blur(v_texCoord) * v_fragmentColor;
}
